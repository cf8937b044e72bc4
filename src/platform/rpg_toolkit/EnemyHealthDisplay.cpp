/*
 * Keeps an on-screen panel in step with one remembered foe. Show just stores the foe, and OnFrame
 * reads its status afresh, so nothing has to report damage or death to the panel.
 */
#include "platform/rpg_toolkit/EnemyHealthDisplay.h"

#include "platform/rpg_toolkit/CharacterStatus.h"

namespace dog {

void EnemyHealthDisplay::Show(SceneObject& foe) {
    target = &foe;
}

void EnemyHealthDisplay::OnFrame() {
    if (!useCanvas || !border) return;
    auto* status = target ? target->GetComponentInChildren<CharacterStatus>() : nullptr;
    const bool shown = status && !status->dead;
    // Set before the return below, so a dead or vanished foe hides the border too.
    border->SetActive(shown);
    if (!shown) return;
    // The casts keep the fraction: 30 of 120 fills 0.25, where integer division would give 0.
    if (hpBar)
        hpBar->SetFillAmount(status->maxHealth > 0 ? static_cast<float>(status->health) /
                                                         static_cast<float>(status->maxHealth)
                                                   : 0.0f);
    if (enemyName) enemyName->text = target->name();
}

void EnemyHealthDisplay::Describe(TypeBuilder<EnemyHealthDisplay>& t) {
    using E = EnemyHealthDisplay;
    t.Field("border", &E::border)
        .Field("hpBar", &E::hpBar)
        .Field("enemyName", &E::enemyName)
        .Field("useCanvas", &E::useCanvas)
        .Field("target", &E::target);
}

}  // namespace dog
