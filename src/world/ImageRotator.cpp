/*
 * Accumulates a z angle from frame time and writes it as the whole rotation, so x and y stay zero.
 */
#include "world/ImageRotator.h"

#include "platform/engine/World.h"

namespace dog {

void ImageRotator::OnFrame() {
    rotationEuler.z += MoveDirectionSpeed * world().time().deltaTime();
    transform().SetRotation(EulerDegrees(rotationEuler));
}

}  // namespace dog
