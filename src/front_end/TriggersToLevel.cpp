/*
 * Turns contact with a tagged level trigger into an offer to play that level. Entering stores the
 * level id in the static triggerindex, opens the panel and rebinds the HUD's confirm button;
 * confirming writes the level and the mode to the store, then loads MainScene. The id is read at
 * the click, not captured at the meeting, so both confirm paths use the one stored last.
 */
#include "front_end/TriggersToLevel.h"

#include "front_end/GameData.h"
#include "front_end/LevelsTrig.h"
#include "level/GUIManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void TriggersToLevel::OnVolumeEnter(Collider& other) {
    SceneObject& trigger = other.object();
    if (!trigger.CompareTag(LevelsTrig::kTag)) return;
    LevelsTrig* level = trigger.GetComponent<LevelsTrig>();
    if (!level) {
        world().console().Logf("level trigger '{}' has no LevelsTrig; it offers no level",
                               trigger.Path());
        return;
    }
    triggerindex = level->levlsid;
    if (SceneObject* panel = PlayLevelPanel.get()) panel->SetActive(true);

    GUIManager* hud = GUIManager::instance.get();
    Button* yes = hud ? hud->playlevelsyes.get() : nullptr;
    if (!yes) {
        world().console().Logf(
            "TriggersToLevel on '{}': no HUD confirm button (GUIManager.playlevelsyes); level {} "
            "cannot be played from here",
            object().Path(), triggerindex);
        return;
    }
    // One action only: every earlier trigger's binding goes.
    yes->RemoveAllListeners();
    // The listener sits on the HUD's button and can outlive this component, so it holds a Ref that
    // turns null rather than a bare this; the World pointer serves that second case.
    Ref<TriggersToLevel> self(this);
    World* w = &world();
    yes->AddListener([self, w] {
        if (TriggersToLevel* t = self.get())
            t->YesPlaylvl();
        else
            PlayOffered(*w);  // the dog that met the trigger is gone; the offer still stands
    });
}

// Static because it runs when the component is gone; the panel reference went with it, so nothing
// is hidden here.
void TriggersToLevel::PlayOffered(World& world) {
    GameData::SetCurrentLevel(world.store(), triggerindex);
    world.store().SetInt(keys::FreeRoamMode, 3);
    world.LoadScene("MainScene");
}

void TriggersToLevel::YesPlaylvl() {
    GameData::SetCurrentLevel(world().store(), triggerindex);
    if (SceneObject* panel = PlayLevelPanel.get()) panel->SetActive(false);
    // Both values are stored before the load is requested, so the next scene can read them.
    world().store().SetInt(keys::FreeRoamMode, 3);
    world().LoadScene("MainScene");
}

void TriggersToLevel::Describe(TypeBuilder<TriggersToLevel>& t) {
    t.Field("PlayLevelPanel", &TriggersToLevel::PlayLevelPanel)
        .Op("YesPlaylvl", &TriggersToLevel::YesPlaylvl);
}

}  // namespace dog
