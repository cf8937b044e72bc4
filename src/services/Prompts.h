#pragma once
#include "platform/engine/TypeRegistry.h"

namespace dog {
// The services outside play: the analytics start-up, timed rewards, rate-us and privacy.
void RegisterPrompts(TypeRegistry& registry);
}  // namespace dog
