/*
 * Applies a small turn to the object each frame, from three speeds that UpdateValues can replace
 * while it runs. Octaswing reaches it through the static `instance`.
 */
#include "activities/GenericRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/World.h"

namespace dog {

void GenericRotate::OnCreate() {
    instance = this;
}

void GenericRotate::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GenericRotate::OnFrame() {
    // Scaling by frame time keeps the speed independent of frame rate: 90 degrees/s over 0.02 s
    // gives 1.8 degrees. Normalising the product below stops rounding errors from building up.
    float dt = world().time().deltaTime();
    glm::quat turn = glm::angleAxis(glm::radians(xRotationSpeed * dt), glm::vec3(1, 0, 0)) *
                     glm::angleAxis(glm::radians(yRotationSpeed * dt), glm::vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(zRotationSpeed * dt), glm::vec3(0, 0, 1));
    // On the right: about the object's own axes, not the world's.
    transform().SetRotation(glm::normalize(transform().rotation() * turn));
}

// Replaces all three speeds; pass 0 for an axis that should stand still.
void GenericRotate::UpdateValues(float x, float y, float z) {
    xRotationSpeed = x;
    yRotationSpeed = y;
    zRotationSpeed = z;
}

void GenericRotate::Describe(TypeBuilder<GenericRotate>& t) {
    t.Field("xRotationSpeed", &GenericRotate::xRotationSpeed)
        .Field("yRotationSpeed", &GenericRotate::yRotationSpeed)
        .Field("zRotationSpeed", &GenericRotate::zRotationSpeed);
}

}  // namespace dog
