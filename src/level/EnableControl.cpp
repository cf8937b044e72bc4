/*
 * Reveals a control, plays the bark and hides two hints when an object tagged "Player" enters the
 * volume; the object's name decides whether the tutorial text changes too.
 */
#include "level/EnableControl.h"

#include "level/Tutorial.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dog {

void EnableControl::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (SceneObject* b = Btn.get()) b->SetActive(true);
    if (AudioSource* s = barking.get()) s->Play();
    const std::string& name = object().name();
    // -1 marks a name without a text: "EnableJump" gives 3 and reaches the tutorial, while an
    // unlisted name skips the block and logs no error.
    const int text = name == "EnableJump" ? 3 : name == "EnableAttack" ? 4 : -1;
    if (text >= 0) {
        if (Tutorial* t = Tutorial::instance.get())
            t->UpdateInstruction(text);
        else
            ContentError("tutorial", "EnableControl: no Tutorial in the scene; the text stays");
    }
    if (SceneObject* h = Hand.get()) h->SetActive(false);
    if (SceneObject* h = Hand1.get()) h->SetActive(false);
}

void EnableControl::Describe(TypeBuilder<EnableControl>& t) {
    t.Field("Btn", &EnableControl::Btn)
        .Field("Hand", &EnableControl::Hand)
        .Field("Hand1", &EnableControl::Hand1)
        .Field("barking", &EnableControl::barking);
}

}  // namespace dog
