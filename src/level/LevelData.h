#pragma once
// One level of the gameplay scene, as the level manager keeps it: filled in
// the scene; `target`, `SuccessCutScene` and `cutSceneTime` change during a
// visit (goals counted, a choice's own ending), `PlayerPos` is moved by the
// free-roam spawner.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

struct LevelData {
    Ref<SceneObject> LevelObject;         // root of the level's content
    Ref<SceneObject> LevelStartCutScene;  // opening cutscene inside it; may be empty
    Ref<SceneObject> PlayerPos;           // where the dog starts (position and rotation)
    Ref<SceneObject> TriggerPath;         // first destination of the path guide
    Ref<SceneObject> ChoiceTrigger;       // choice volume, activated with the dog; may be empty
    int target = 0;                       // goal events still needed; counts down
    std::string instruction;              // text of the in-level instruction panel
    int TotalChoice = 0;                  // choice buttons the level's choice panel shows
    float cutSceneTime = 0;               // s the success cutscene runs before the panels
    Ref<SceneObject> SuccessCutScene;
    std::vector<Ref<SceneObject>> ChoiceObjects;  // hidden at the start confirmation

    static void Describe(TypeBuilder<LevelData>& t);
};

}  // namespace dog
