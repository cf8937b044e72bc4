/*
 * Turns the stored player choice into one active race model and camera: the index goes to the
 * level manager, is checked against the configured list and then selects the entry to switch on.
 */
#include "activities/RaceDogs_Active.h"

#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void RaceDogs_Active::OnCreate() {
    int dog = world().store().GetInt(keys::PlayerSelected);
    if (GameManager* gm = GameManager::instance.get()) gm->activedogno = dog;
    // Valid indices run from 0 to size - 1: with four entries, 3 passes, while 4 and -1 fall back
    // to dog 0.
    if (dog < 0 || dog >= static_cast<int>(activePlayer.size())) {
        // A stored index with no race model: race with the first dog rather than none.
        ContentError("activePlayer",
                     fmt::format("RaceDogs_Active on '{}': no race dog {} (it has {}); dog 0 races",
                                 object().Path(), dog, activePlayer.size()));
        // An empty list has no entry 0 to fall back to, so this return keeps the indexing below in
        // range.
        if (activePlayer.empty()) return;
        dog = 0;
    }
    if (SceneObject* p = activePlayer[dog].Player.get()) p->SetActive(true);
    if (SceneObject* c = activePlayer[dog].Camera.get()) c->SetActive(true);
}

void RaceDogs_Active::Describe(TypeBuilder<RaceDogs_Active>& t) {
    t.Field("activePlayer", &RaceDogs_Active::activePlayer);
}

}  // namespace dog
