#pragma once
// Spins about z from a zero rotation (a loading wheel, a sun image).
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class ImageRotator : public Component {
  public:
    float MoveDirectionSpeed = 0;  // degrees/s about z

    void OnFrame() override;
    static void Describe(TypeBuilder<ImageRotator>& t) {
        t.Field("MoveDirectionSpeed", &ImageRotator::MoveDirectionSpeed);
    }

  private:
    glm::vec3 rotationEuler{0};  // degrees
};

}  // namespace dog
