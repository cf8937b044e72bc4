#pragma once
// Sets its character's stats from the character's level, on a line from
// minStatus (level 1) to maxStatus (maxLevel), fills health and mana and has
// the status recompute its totals. Runs when it first runs and on
// CalculateStatLv (after a level-up, say). A maxLevel below 2 is logged once
// and changes nothing.
#include "platform/engine/TypeRegistry.h"
#include "rpg/stats/StatusParam.h"

namespace dog {

class AutoCalculateStatus : public Component {
  public:
    int currentLv = 1;  // copied from the character's level
    int maxLevel = 100;
    StatusParam minStatus;
    StatusParam maxStatus;

    void CalculateStatLv();

    void OnFirstRun() override { CalculateStatLv(); }
    static void Describe(TypeBuilder<AutoCalculateStatus>& t);

  private:
    int min_ = 0, max_ = 0;  // the two terms of the last stat
};

}  // namespace dog
