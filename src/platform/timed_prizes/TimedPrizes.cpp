/*
 * Adds the prize entry and the package component to the type registry by name.
 */
#include "platform/timed_prizes/TimedPrizes.h"

#include "platform/timed_prizes/TimedPrizePackage.h"

namespace dog {

void RegisterTimedPrizes(TypeRegistry& registry) {
    registry.Register<TimedPrize>("TimedPrize");
    registry.Register<TimedPrizePackage>("TimedPrizePackage");
}

}  // namespace dog
