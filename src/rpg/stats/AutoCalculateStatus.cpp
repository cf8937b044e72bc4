/*
 * Reads the level from the CharacterStatus on the same object, has ApplyLevelStats write the stats
 * for it, then lets the status recompute its totals from them. Without a status it does nothing.
 */
#include "rpg/stats/AutoCalculateStatus.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"

namespace dog {

void AutoCalculateStatus::CalculateStatLv() {
    auto* status = object().GetComponent<CharacterStatus>();
    if (!status) return;
    currentLv = status->level;
    // The totals are recomputed only after the stats were written; on failure the return skips
    // that step, though currentLv has already been updated.
    if (!ApplyLevelStats(*status, minStatus, maxStatus, currentLv, maxLevel, &min_, &max_)) {
        world().console().LogOncef(
            "'{}': AutoCalculateStatus needs a maxLevel of 2 or more, not {}", object().Path(),
            maxLevel);
        return;
    }
    status->CalculateStatus();
}

void AutoCalculateStatus::Describe(TypeBuilder<AutoCalculateStatus>& t) {
    using A = AutoCalculateStatus;
    t.Field("currentLv", &A::currentLv)
        .Field("maxLevel", &A::maxLevel)
        .Field("minStatus", &A::minStatus)
        .Field("maxStatus", &A::maxStatus)
        .Op("CalculateStatLv", &A::CalculateStatLv);
}

}  // namespace dog
