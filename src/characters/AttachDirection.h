#pragma once
// In level 1 only: when an "Enemy" enters the sphere trigger volume on this
// object, turn once towards it (one interpolation step) and switch the volume
// off 0.5 s later.
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AttachDirection : public Component {
  public:
    static constexpr double kHideDelay = 0.5;  // s from the contact to the volume going off

    float rotationSpeed = 30;  // interpolation rate of the turn, per second

    void HideCollider();  // disables the sphere collider of this object

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<AttachDirection>& t);

  private:
    Sequence RotateTowardsTarget(glm::vec3 target);
};

}  // namespace dog
