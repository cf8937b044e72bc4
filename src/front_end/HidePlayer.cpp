/*
 * Switches the carousel's current dog off and on in step with this component being enabled and
 * disabled.
 */
#include "front_end/HidePlayer.h"

#include "platform/engine/SceneObject.h"

namespace dog {

// Gives null for a missing manager or an index outside the list. The index is read at each call,
// so closing the panel shows whichever dog is current then.
SceneObject* HidePlayer::Shown() const {
    InAppManager* m = manager.get();
    if (!m || m->count < 0 || static_cast<std::size_t>(m->count) >= players.size()) return nullptr;
    return players[static_cast<std::size_t>(m->count)].get();
}

void HidePlayer::OnEnable() {
    if (SceneObject* dog = Shown()) dog->SetActive(false);
}

void HidePlayer::OnDisable() {
    // Leaving the scene disables everything: no dog to bring back then.
    if (SceneObject* dog = Shown(); dog && !dog->destroying()) dog->SetActive(true);
}

void HidePlayer::Describe(TypeBuilder<HidePlayer>& t) {
    t.Field("manager", &HidePlayer::manager).Field("players", &HidePlayer::players);
}

}  // namespace dog
