#pragma once
// One way a level's story can go on from its decision point: what appears,
// where the path guide points, and which success cutscene ends the level.
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct Choosedata {
    Ref<SceneObject> Choice;       // the scenario objects of this choice; may be empty
    Ref<SceneObject> ChoicePath;   // the path guide's new destination; may be empty
    Ref<SceneObject> EndCutScene;  // the success cutscene of this choice
    float time = 0;                // s the cutscene runs before the success outcome

    static void Describe(TypeBuilder<Choosedata>& t);
};

}  // namespace dog
