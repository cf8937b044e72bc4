/*
 * Copies references to scene widgets into components found under the player, once, and sets
 * useCanvas on each component that receives them. The player is settled first because the three
 * hand-overs below it all search from that object. Each hand-over stands alone: one that is
 * skipped logs nothing and does not hold up the next.
 */
#include "rpg/stats/PlayerEtcCanvas.h"

#include "platform/rpg_toolkit/EnemyHealthDisplay.h"
#include "platform/rpg_toolkit/PlayerCombat.h"
#include "platform/rpg_toolkit/StaminaGauge.h"

namespace dog {

void PlayerEtcCanvas::OnFirstRun() {
    if (!player) {
        // With no player set, climbs the parent links to the topmost object. It is accepted only
        // with a PlayerCombat beneath it; otherwise the return keeps the lookups below from using
        // a null player.
        SceneObject* root = &object();
        while (root->parent()) root = root->parent();
        if (!root->GetComponentInChildren<PlayerCombat>(true)) return;
        player = root;
    }
    if (staminaBorder && staminaBar)
        if (auto* gauge = player->GetComponentInChildren<StaminaGauge>(true)) {
            gauge->staminaBorder = staminaBorder;
            gauge->staminaBar = staminaBar;
            gauge->useCanvas = true;
        }
    // One unset reference holds back the whole group: without aimIcon the button and its text are
    // not passed on either.
    if (activatorButton && activatorText && aimIcon)
        if (auto* combat = player->GetComponentInChildren<PlayerCombat>(true)) {
            combat->activatorButton = activatorButton;
            combat->activatorText = activatorText;
            combat->aimIcon = aimIcon;
            combat->useCanvas = true;
        }
    if (monHpBorder && monHpBar && enemyName)
        if (auto* display = player->GetComponentInChildren<EnemyHealthDisplay>(true)) {
            display->border = monHpBorder;
            display->hpBar = monHpBar;
            display->enemyName = enemyName;
            display->useCanvas = true;
        }
}

void PlayerEtcCanvas::Describe(TypeBuilder<PlayerEtcCanvas>& t) {
    using P = PlayerEtcCanvas;
    t.Field("staminaBorder", &P::staminaBorder)
        .Field("staminaBar", &P::staminaBar)
        .Field("activatorButton", &P::activatorButton)
        .Field("activatorText", &P::activatorText)
        .Field("aimIcon", &P::aimIcon)
        .Field("monHpBorder", &P::monHpBorder)
        .Field("monHpBar", &P::monHpBar)
        .Field("enemyName", &P::enemyName)
        .Field("player", &P::player);
}

}  // namespace dog
