/*
 * Reads the object's angles once, then writes its own running copy each frame, overwriting
 * rotation set elsewhere in between.
 */
#include "world/Rotate.h"

#include "platform/engine/World.h"

namespace dog {

void Rotate::OnFirstRun() {
    angle = transform().eulerAngles();
}

void Rotate::OnFrame() {
    angle.y += kYawSpeed * world().time().deltaTime();
    transform().SetEulerAngles(angle);
}

}  // namespace dog
