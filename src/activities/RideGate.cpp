/*
 * Reacts to the first player-tagged body in its volume by hiding the HUD and the active dog, then
 * fires the configured bindings.
 */
#include "activities/RideGate.h"

#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void RideGate::OnVolumeEnter(Collider& other) {
    if (boarded_ || !other.object().CompareTag("Player")) return;
    // Set before the effects, since a dog with several colliders can raise several entries and
    // onBoard must fire for the first alone.
    boarded_ = true;
    if (GUIManager* hud = GUIManager::instance.get()) hud->hideGUI();
    // The controlled dog, not the collider's object: a dog's volume may sit on a child.
    if (GameManager* gm = GameManager::instance.get()) {
        if (ActivePlayer* dog = gm->Dog(gm->activedogno))
            if (SceneObject* player = dog->Player.get()) player->SetActive(false);
    } else {
        ContentError("level", "RideGate on '" + object().Path() +
                                  "': no GameManager in the scene; the dog stays on the street");
    }
    // Fired whether or not a dog was hidden, so the ride starts even without a GameManager.
    Fire(world(), onBoard);
}

void RideGate::Describe(TypeBuilder<RideGate>& t) {
    t.Field("onBoard", &RideGate::onBoard);
}

}  // namespace dog
