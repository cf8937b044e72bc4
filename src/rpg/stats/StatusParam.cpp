/*
 * Blends a low and a high stat block by level. ApplyLevelStats checks maxLevel once and then calls
 * StatAtLevel for each stat; code calling StatAtLevel directly must rule out a maxLevel of 1
 * itself, as it divides by maxLevel - 1.
 */
#include "rpg/stats/StatusParam.h"

#include "platform/rpg_toolkit/CharacterStatus.h"

namespace dog {

void StatusParam::Describe(TypeBuilder<StatusParam>& t) {
    using P = StatusParam;
    t.Field("atk", &P::atk)
        .Field("def", &P::def)
        .Field("matk", &P::matk)
        .Field("mdef", &P::mdef)
        .Field("maxHealth", &P::maxHealth)
        .Field("maxMana", &P::maxMana);
}

int StatAtLevel(int minValue, int maxValue, int level, int maxLevel, int* lo, int* hi) {
    // Level 1 gives minValue and maxLevel gives maxValue exactly. In between, truncation can cost
    // a point: with both values 5, level 50 of 100 gives 250 / 99 = 2 plus 245 / 99 = 2, so 4. The
    // level is not clamped.
    const int a = (maxLevel - level) * minValue / (maxLevel - 1);
    const int b = maxValue * (level - 1) / (maxLevel - 1);
    if (lo) *lo = a;
    if (hi) *hi = b;
    return a + b;
}

bool ApplyLevelStats(CharacterStatus& s, const StatusParam& min, const StatusParam& max, int level,
                     int maxLevel, int* lo, int* hi) {
    if (maxLevel < 2) return false;
    s.atk = StatAtLevel(min.atk, max.atk, level, maxLevel, lo, hi);
    s.def = StatAtLevel(min.def, max.def, level, maxLevel, lo, hi);
    s.matk = StatAtLevel(min.matk, max.matk, level, maxLevel, lo, hi);
    s.mdef = StatAtLevel(min.mdef, max.mdef, level, maxLevel, lo, hi);
    s.maxHealth = StatAtLevel(min.maxHealth, max.maxHealth, level, maxLevel, lo, hi);
    s.maxMana = StatAtLevel(min.maxMana, max.maxMana, level, maxLevel, lo, hi);
    s.health = s.maxHealth;
    s.mana = s.maxMana;
    return true;
}

}  // namespace dog
