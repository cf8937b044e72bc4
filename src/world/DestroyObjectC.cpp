/*
 * Schedules the removal of its own object once, with duration as the delay.
 */
#include "world/DestroyObjectC.h"

#include "platform/engine/World.h"

namespace dog {

void DestroyObjectC::OnFirstRun() {
    world().Destroy(&object(), duration);
}

}  // namespace dog
