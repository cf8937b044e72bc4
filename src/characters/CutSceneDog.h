#pragma once
// A cutscene's copies of the four playable dogs: only the copy of the dog the
// player chose (the level manager's `activedogno`) is shown and moved. The
// others stay as the scene holds them, hidden. Cutscene signals and animation
// events call the operations; the swing ride moves the copy with UpdateDogPos.
#include <vector>

#include "characters/DogData.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class World;

class CutSceneDog : public Component {
  public:
    std::vector<DogData> dogs;  // by dog index 0..3
    Ref<SceneObject> catModle;  // a cat moved by its waypoint mover; may be empty
    Ref<SceneObject> Dogpos;    // where the copy stands at first run; empty = where it is

    // The dog the player controls: the level manager's `activedogno`, or the
    // stored "PlayerSelected" where there is no level manager.
    static int ChosenDog(World& world);
    SceneObject* chosenCopy();  // the chosen dog's copy, or null (logged once)

    void UpdateDogPos(SceneObject* Pos);
    void EnableAnimator();
    void EnableGenericMovement();
    void EnableGenericMovementOfCat();
    void DisableGenericMovementOfCat();

    void OnFirstRun() override;
    static void Describe(TypeBuilder<CutSceneDog>& t);

  private:
    void SetAnimator(bool on);
    void SetCatMover(bool on);
};

}  // namespace dog
