/*
 * Binds the preset's fields to name strings; AiNavMesh registers fields under the same names, so a
 * preset lines up with a brain name for name.
 */
#include "rpg/ai/AiModeSet.h"

namespace dog {

void AiModeSet::Describe(TypeBuilder<AiModeSet>& t) {
    using A = AiModeSet;
    t.Field("approachDistance", &A::approachDistance)
        .Field("speed", &A::speed)
        .Field("attackAnimation", &A::attackAnimation)
        .Field("bulletPrefab", &A::bulletPrefab)
        .Field("attackPoint", &A::attackPoint)
        .Field("attackCast", &A::attackCast)
        .Field("comboDelay", &A::comboDelay)
        .Field("attackDelay", &A::attackDelay)
        .Field("attackVoice", &A::attackVoice);
}

}  // namespace dog
