#pragma once
// A fixed damage zone: each time the player's collider enters it, the
// player's status takes `damage` (element Normal). Paused time steps no
// physics, so nothing enters and nothing is hurt while paused.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Collider;

class DamageAreaC : public Component {
  public:
    int damage = 50;

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<DamageAreaC>& t);
};

}  // namespace dog
