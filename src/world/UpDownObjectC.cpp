/*
 * Moves at a constant velocity and negates all three components whenever the timer reaches
 * duration.
 */
#include "world/UpDownObjectC.h"

#include "platform/engine/World.h"

namespace dog {

void UpDownObjectC::OnFrame() {
    float dt = world().time().deltaTime();
    transform().Translate(glm::vec3(moveX, moveY, moveZ) * dt, Space::Self);
    // Tested after the move, so the frame that turns still travels the old way.
    if (wait >= duration) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0;
    } else {
        wait += dt;
    }
}

}  // namespace dog
