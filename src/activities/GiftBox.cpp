/*
 * Reacts to the player's dog in OnVolumeEnter and, separately, to the PlayEffect op. Showing the
 * coin effect is left to that op, so entering the volume does not itself show it.
 */
#include "activities/GiftBox.h"

#include "level/NavmeshPathDraw.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void GiftBox::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (Animator* opening = GetComponent<Animator>()) opening->SetEnabled(true);
    if (SceneObject* off = OffObject.get()) off->SetActive(false);
    // The guide is redirected only when there is an object to show; with `OnObject` empty it keeps
    // its present destination.
    if (SceneObject* on = OnObject.get()) {
        on->SetActive(true);
        // The guide is optional: without one the swap above still stands and only a log line is
        // written.
        if (NavmeshPathDraw* guide = NavmeshPathDraw::instance.get())
            guide->destination = on;
        else
            world().console().Logf(
                "GiftBox on '{}': no path guide in the scene; the line does not lead on",
                object().Path());
    }
}

void GiftBox::PlayEffect() {
    if (SceneObject* effect = CoinsEffect.get()) effect->SetActive(true);
}

void GiftBox::Describe(TypeBuilder<GiftBox>& t) {
    t.Field("OffObject", &GiftBox::OffObject)
        .Field("OnObject", &GiftBox::OnObject)
        .Field("CoinsEffect", &GiftBox::CoinsEffect)
        .Op("PlayEffect", &GiftBox::PlayEffect);
}

}  // namespace dog
