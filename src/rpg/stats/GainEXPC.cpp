#include "rpg/stats/GainEXPC.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/stats/AutoCalculateStatus.h"

namespace dog {

void GainEXPC::OnFirstRun() {
    player_ = world().FindWithTag("Player");
    if (!player_) return;
    // The status that keeps the player's level (its rig's, when one rides it).
    auto* status = CharacterStatus::Of(*player_);
    if (!status) return;
    const int before = status->level;
    status->GainEXP(expGain);
    // Stats that follow the level follow a level-up at once.
    if (status->level != before)
        if (auto* autoStats = status->object().GetComponent<AutoCalculateStatus>())
            autoStats->CalculateStatLv();
}

void GainEXPC::Describe(TypeBuilder<GainEXPC>& t) {
    t.Field("expGain", &GainEXPC::expGain);
}

}  // namespace dog
