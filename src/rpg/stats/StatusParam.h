#pragma once
// A stat block, and the stats of a character at a level between two blocks:
// each stat is (M - L) * min / (M - 1) + max * (L - 1) / (M - 1) in 32-bit
// integers, each division truncating on its own (so the sum can be 1 below the
// exact line). M, the highest level, must be at least 2.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class CharacterStatus;

struct StatusParam {
    int atk = 5, def = 5, matk = 5, mdef = 5;
    int maxHealth = 100, maxMana = 100;

    static void Describe(TypeBuilder<StatusParam>& t);
};

// One stat at `level` of `maxLevel`; the two terms come back in `lo`, `hi`.
int StatAtLevel(int minValue, int maxValue, int level, int maxLevel, int* lo = nullptr,
                int* hi = nullptr);

// Sets the six stats of `s` for `level` and fills health and mana. False (and
// nothing set) when maxLevel is below 2: the line has no slope to divide by.
bool ApplyLevelStats(CharacterStatus& s, const StatusParam& min, const StatusParam& max, int level,
                     int maxLevel, int* lo = nullptr, int* hi = nullptr);

}  // namespace dog
