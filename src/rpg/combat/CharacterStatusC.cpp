/*
 * Ties a fighter's health to its bar and to the level's outcome. The start hook records the full
 * mark, later changes redraw the bar against it, and the object's tag decides whether it is
 * handled as player or enemy. Cat hits and enemy deaths go to the GameManager, the player's death
 * to the GUIManager; when either is absent, its step is skipped.
 */
#include "rpg/combat/CharacterStatusC.h"

#include "front_end/GameData.h"
#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/RpgMenu.h"
#include "rpg/ai/AiNavMesh.h"

namespace dog {

namespace {
GameManager* Level() {
    return GameManager::instance.get();
}
}  // namespace

// With 120 health at the start, 30 left fills 0.25 of the bar.
void CharacterStatusC::FillBar() {
    // A status that starts at 0 health has no full bar to measure against.
    if (Image* bar = healthImage.get(); bar && Tempvalue > 0)
        bar->SetFillAmount(static_cast<float>(health) / Tempvalue);
}

void CharacterStatusC::OnStarted() {
    // Has to come before FillBar, which draws nothing while this is 0.
    Tempvalue = static_cast<float>(health);
    if (object().CompareTag("Player") || object().CompareTag("Enemy")) FillBar();
}

void CharacterStatusC::OnHealthChanged() {
    if (object().CompareTag("Player")) {
        FillBar();
    } else if (object().CompareTag("Enemy")) {
        // Called for each enemy; CatHit itself returns early unless the name and the level match.
        CatHit();
        if (SceneObject* bar = EnemyHealthBar.get()) bar->SetActive(true);
        FillBar();
    }
}

// The cat of the cat levels stands still from its first hit; each hit counts.
void CharacterStatusC::CatHit() {
    if (object().name() != kCatName) return;
    GameManager* gm = Level();
    if (!gm || !CatLevel(gm->levelid)) return;
    if (auto* brain = GetComponent<AiNavMesh>()) brain->SetEnabled(false);
    SetEnabled(false);
    gm->CheckSuccess();
    world().console().Log("Health Changed");
}

void CharacterStatusC::AddHealth(int amount) {
    // The base goes first, so the bar is drawn from the health after the change.
    CharacterStatus::AddHealth(amount);
    if (object().CompareTag("Player")) FillBar();
}

void CharacterStatusC::Die() {
    if (!sendMsgWhenDead.empty()) world().SendMessage(object(), sendMsgWhenDead);
    if (object().CompareTag("Player")) {
        if (GUIManager* gui = GUIManager::instance.get()) gui->LevelFailed();
        if (auto* menu = GetComponent<RpgMenu>()) menu->DestroyAllWindows();
    }
    // The steps below still use this object, so they rely on the removal taking effect later, not
    // inside this call.
    world().Destroy(&object());
    world().store().SetInt(keys::Tutodeath, 1);
    // Without a death body the method stops here, with the flag already stored but before the
    // success check.
    if (!deathBody) {
        world().console().Log("This Object didn't assign the Death Body");
        return;
    }
    LeaveDeathBody();
    if (object().CompareTag("Enemy"))
        if (GameManager* gm = Level()) gm->CheckSuccess();
}

void CharacterStatusC::Describe(TypeBuilder<CharacterStatusC>& t) {
    using S = CharacterStatusC;
    t.Base<CharacterStatus>()
        .Field("healthImage", &S::healthImage)
        .Field("Tempvalue", &S::Tempvalue)
        .Field("currenthealth", &S::currenthealth)
        .Field("EnemyHealthBar", &S::EnemyHealthBar);
}

}  // namespace dog
