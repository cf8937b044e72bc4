/*
 * Registers the settings of one extra skill hit by name with the type registry; the struct holds
 * data only.
 */
#include "rpg/combat/SkillAdditionHit.h"

namespace dog {

void SkillAdditionHit::Describe(TypeBuilder<SkillAdditionHit>& t) {
    using S = SkillAdditionHit;
    t.Field("skillPrefab", &S::skillPrefab)
        .Field("skillAnimation", &S::skillAnimation)
        .Field("mecanimTriggerName", &S::mecanimTriggerName)
        .Field("castTime", &S::castTime)
        .Field("skillDelay", &S::skillDelay)
        .Field("soundEffect", &S::soundEffect);
}

}  // namespace dog
