#pragma once
#include "platform/engine/TypeRegistry.h"

namespace dog {
// The prompts outside play: timed rewards, rate-us and privacy.
void RegisterPrompts(TypeRegistry& registry);
}  // namespace dog
