/*
 * Swaps the jump hint for the sprint hint when an object tagged "Player" enters the volume, and
 * may change the tutorial text.
 */
#include "level/DisableControl.h"

#include "level/Tutorial.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dog {

void DisableControl::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (SceneObject* h = jumphand.get()) h->SetActive(false);
    if (SceneObject* h = Sprinthand.get()) h->SetActive(true);
    // The object's name selects the text change: under any other name the hints still swap but the
    // instruction stays.
    if (object().name() != "JumpDone") return;
    if (Tutorial* t = Tutorial::instance.get())
        t->UpdateInstruction(2);
    else
        ContentError("tutorial", "DisableControl: no Tutorial in the scene; the text stays");
}

void DisableControl::Describe(TypeBuilder<DisableControl>& t) {
    t.Field("jumphand", &DisableControl::jumphand).Field("Sprinthand", &DisableControl::Sprinthand);
}

}  // namespace dog
