/*
 * Writes the configured angles a single time, so rotations applied later are not overridden.
 */
#include "world/AutoSetRotation.h"

#include "platform/engine/Transform.h"

namespace dog {

void AutoSetRotation::OnFirstRun() {
    transform().SetEulerAngles(rotationSet);
}

}  // namespace dog
