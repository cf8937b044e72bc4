/*
 * Keeps its own copy of the angles and writes it every frame, even after Stoprotate, overriding
 * rotation set elsewhere.
 */
#include "world/Rotaterabm.h"

#include "platform/engine/World.h"

namespace dog {

void Rotaterabm::OnFirstRun() {
    angle = transform().eulerAngles();
    // Replaces any value loaded for the field, so the spin starts running regardless.
    isrotate = true;
}

void Rotaterabm::OnFrame() {
    if (isrotate)
        angle.x -= kPitchSpeed * world().time().deltaTime();
    else
        angle.x = 0;
    transform().SetEulerAngles(angle);
}

void Rotaterabm::Stoprotate() {
    isrotate = false;
}

}  // namespace dog
