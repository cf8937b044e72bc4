#pragma once
// Free roam's start: puts the chosen dog on a random spawn point and plays
// the town's opening cutscene on the first free-roam visit only ("FreeRoamCutScene"),
// showing the start instruction 28.5 s later; later visits show it at once.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Randomnly_SpawnObjects : public Component {
  public:
    static inline Ref<Randomnly_SpawnObjects> instance;  // set at its first run
    static constexpr double kCutSceneSeconds = 28.5;     // the opening cutscene's length

    std::vector<Ref<SceneObject>> spawnPoints;  // at least one (configuration)
    int numberOfObjectsToInstantiate = 11;      // draws; the last one decides
    Ref<SceneObject> Cutscenefreeroam;          // the opening cutscene
    Ref<SceneObject> panelinst;                 // the start instruction panel

    void OnFirstRun() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Randomnly_SpawnObjects>& t);

  private:
    Sequence delaytoCutSceneStop();
    void PlaceDog(SceneObject& point);
};

}  // namespace dog
