/*
 * Forwards requests for named states to one Animator. The first run keeps an assigned animator,
 * otherwise tries mainModel's, and logs if there is still none; later play requests then do
 * nothing, without another message.
 */
#include "world/PlayerMecanimAnimationC.h"

#include "platform/engine/Console.h"
#include "platform/engine/World.h"

namespace dog {

void PlayerMecanimAnimationC::Describe(TypeBuilder<PlayerMecanimAnimationC>& t) {
    using P = PlayerMecanimAnimationC;
    t.Field("animator", &P::animator)
        .Field("moveHorizontalState", &P::moveHorizontalState)
        .Field("moveVerticalState", &P::moveVerticalState)
        .Field("jumpState", &P::jumpState)
        .Field("joyStick", &P::joyStick)
        .Op("AttackAnimation", &P::AttackAnimation)
        .Op("PlayAnim", &P::PlayAnim);
}

void PlayerMecanimAnimationC::OnFirstRun() {
    if (animator) return;
    if (SceneObject* m = mainModel.get()) animator = m->GetComponent<Animator>();
    if (!animator)
        world().console().Logf(
            "PlayerMecanimAnimationC on '{}' has no animator; assign it in the scene",
            object().Path());
}

// Takes the same path as PlayAnim and records no attack state, so repeated calls are neither
// queued nor blocked here.
void PlayerMecanimAnimationC::AttackAnimation(std::string anim) {
    PlayAnim(std::move(anim));
}

void PlayerMecanimAnimationC::PlayAnim(std::string anim) {
    if (Animator* a = animator.get()) a->Play(anim);
}

}  // namespace dog
