#include "world/RotateObjects.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/World.h"

namespace dog {

void RotateObjects::OnFrame() {
    float degrees = rotationSpeed * world().time().deltaTime();
    // On the right: about the object's own axis.
    transform().SetRotation(glm::normalize(
        transform().rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0))));
}

}  // namespace dog
