#pragma once
// A level's goal volume: every entry of the player's dog counts one goal.
// It stays active, so leaving and coming back counts again.
//
// An entry is the dog's, not one of its colliders': a dog with a body and a
// sensor volume that both reach the goal has entered once, and counts again
// only after all of them have left (or stopped touching when switched off).
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class LevelSuccess : public Component {
  public:
    void OnVolumeEnter(Collider& other) override;
    void OnVolumeExit(Collider& other) override;
    void OnDisable() override;      // its contacts end without exits
    void OnPhysicsStep() override;  // ... and so do its collider's, switched off alone

    static void Describe(TypeBuilder<LevelSuccess>&) {}

  private:
    std::vector<Ref<Collider>> inside_;  // the player's colliders touching the volume
};

}  // namespace dog
