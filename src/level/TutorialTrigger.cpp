/*
 * Enables both animators as soon as a Player collider enters and leaves the sound to a delayed
 * call, so sight and sound are timed separately.
 */
#include "level/TutorialTrigger.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dog {

namespace {
void StartAnimator(const Ref<SceneObject>& o) {
    // An unset object or one without an Animator is passed over, so the other side and the sound
    // still go ahead.
    if (SceneObject* p = o.get())
        if (auto* a = p->GetComponent<Animator>()) a->SetEnabled(true);
}
}  // namespace

void TutorialTrigger::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    StartAnimator(leftpool);
    StartAnimator(rightpool);
    Invoke(&TutorialTrigger::PlayLightsfell, kSoundDelay);
}

void TutorialTrigger::PlayLightsfell() {
    if (AudioSource* s = Lightsfell.get()) s->Play();
}

void TutorialTrigger::Describe(TypeBuilder<TutorialTrigger>& t) {
    t.Field("leftpool", &TutorialTrigger::leftpool)
        .Field("rightpool", &TutorialTrigger::rightpool)
        .Field("Lightsfell", &TutorialTrigger::Lightsfell);
}

}  // namespace dog
