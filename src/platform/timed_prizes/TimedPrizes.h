/*
 * Declares the one call that registers the timed prize types.
 */
#pragma once
#include "platform/engine/TypeRegistry.h"

namespace dog {
void RegisterTimedPrizes(TypeRegistry& registry);
}
