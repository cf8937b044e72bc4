/*
 * Runs a gift in two stages: a mate's entry enables the Animator, and a later PlayEffect call
 * shows the coins and starts the timed removal.
 */
#include "activities/SwingGift.h"

#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void SwingGift::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Mate")) return;
    if (Animator* opening = GetComponent<Animator>()) opening->SetEnabled(true);
}

void SwingGift::PlayEffect() {
    SceneObject* coins = Coins.get();
    if (!coins) return;
    coins->SetActive(true);
    StartSequence(RemoveLater());
}

Sequence SwingGift::RemoveLater() {
    co_await WaitSeconds(kRemoveDelay);
    // Destroys the object this sequence runs on, so it has to stay the last step.
    world().Destroy(&object());
}

void SwingGift::Describe(TypeBuilder<SwingGift>& t) {
    t.Field("Coins", &SwingGift::Coins).Op("PlayEffect", &SwingGift::PlayEffect);
}

}  // namespace dog
