#pragma once
// A yaw spin of 100 degrees per second through the Euler angles.
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Rotate : public Component {
  public:
    static constexpr float kYawSpeed = 100;  // degrees/s

    void OnFirstRun() override;  // starts from the object's Euler angles
    void OnFrame() override;
    static void Describe(TypeBuilder<Rotate>& /*t*/) {}

  private:
    glm::vec3 angle{0};  // degrees
};

}  // namespace dog
