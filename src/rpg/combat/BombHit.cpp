/*
 * Copies the three explosion settings field by field onto an AttackPart or back out of one.
 */
#include "rpg/combat/BombHit.h"

#include "platform/rpg_toolkit/AttackPart.h"

namespace dog {

void BombHit::ApplyTo(AttackPart& a) const {
    a.bombEnable = enable;
    a.bombEffect = bombEffect;
    a.bombRadius = bombRadius;
}

BombHit BombHit::Of(const AttackPart& a) {
    // Initialised by position, so the order must match the member order in BombHit.
    return BombHit{a.bombEnable, a.bombEffect, a.bombRadius};
}

void BombHit::Describe(TypeBuilder<BombHit>& t) {
    t.Field("enable", &BombHit::enable)
        .Field("bombEffect", &BombHit::bombEffect)
        .Field("bombRadius", &BombHit::bombRadius);
}

}  // namespace dog
