#pragma once
// A level's goal volume: every entry of the player's dog counts one goal.
// It stays active, so leaving and coming back counts again.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class LevelSuccess : public Component {
  public:
    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<LevelSuccess>&) {}
};

}  // namespace dog
