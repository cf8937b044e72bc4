#pragma once
#include "platform/engine/TypeRegistry.h"

namespace dog {
// Self-running world objects, cursor control and the touch third-person controller.
void RegisterWorldBehaviours(TypeRegistry& registry);
}  // namespace dog
