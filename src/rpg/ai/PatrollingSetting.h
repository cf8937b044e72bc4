#pragma once
// How an idle enemy wanders: stand idleDuration, walk moveDuration along a
// random heading at patrolSpeed, and again.
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct PatrollingSetting {
    bool enable = false;
    float patrolSpeed = 4.0f;   // m/s
    float idleDuration = 1.5f;  // s
    float moveDuration = 1.5f;  // s
    static void Describe(TypeBuilder<PatrollingSetting>& t);
};

}  // namespace dog
