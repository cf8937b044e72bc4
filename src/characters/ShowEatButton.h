#pragma once
// The food: a trigger volume that offers the eat button while the player's
// dog stands in it. Tapping it locks the dog in place at `PlayerPos`, stops
// its attack and jump buttons, and counts one goal of the level the next
// frame. Nothing leads back: the dog stays at the food for the rest of the
// level, and the meal counts once however often the button is tapped.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AnimalController;
class Collider;

class ShowEatButton : public Component {
  public:
    Ref<SceneObject> EatBtn;     // the eat button (a UI Button); shown while the dog is inside
    Ref<SceneObject> PlayerPos;  // where the dog eats (position and rotation)

    bool eaten() const { return eaten_; }

    void LockPlayerInput();    // the eat button's click
    void UnLockPlayerInput();  // releases the three locks (nothing calls it)

    void OnFirstRun() override;
    void OnVolumeEnter(Collider& other) override;
    void OnVolumeExit(Collider& other) override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    static void Describe(TypeBuilder<ShowEatButton>& t);

  private:
    Sequence HideObject();
    AnimalController* ChosenController();
    void Offer(bool on);

    Ref<AnimalController> animalController;  // the chosen dog's locomotion
    std::vector<Ref<Collider>> inside_;      // the dog's colliders in the volume
    bool eaten_ = false;
};

}  // namespace dog
