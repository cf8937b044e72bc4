/*
 * Makes an idle enemy alternate between standing and walking on random headings. The first run
 * copies the animation settings from the MonsterBrain beside it; each later frame checks the world
 * freeze and the brain's state, plays the clip of the current phase, steps forward if walking, and
 * last decides whether the phase is over. The phase number and its timer carry over between
 * frames, and a freeze resets both.
 */
#include "rpg/ai/PatrollingAiC.h"

#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/rpg_toolkit/MonsterBrain.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void PatrollingAiC::OnFirstRun() {
    ai_ = GetComponent<MonsterBrain>();
    if (!ai_) {
        world().console().Logf("PatrollingAiC on '{}' has no MonsterBrain; it will not wander",
                               object().Path());
        return;
    }
    movingAnimation_ = ai_->movingAnimation;
    idleAnimation_ = ai_->idleAnimation;
    mainModel_ = ai_->mainModel;
    useMecanim_ = ai_->useMecanim;
    animation_ = ai_->animation;
}

void PatrollingAiC::CrossFade(const std::string& clip) {
    if (clip.empty() || !mainModel_) return;
    if (auto* a = mainModel_->GetComponent<LegacyAnimation>()) a->CrossFade(clip, 0.2f);
}

// Turns the local forward axis into a step in metres: 4 m/s over a 0.02 s frame gives 0.08 m. A
// CharacterController, when there is one, makes the move so that collisions count; otherwise the
// position is written directly.
void PatrollingAiC::Move(float dt) {
    const glm::vec3 step = transform().rotation() * glm::vec3(0, 0, 1) * speed * dt;
    if (auto* cc = GetComponent<CharacterController>())
        cc->Move(step);
    else
        transform().SetPosition(transform().position() + step);
}

void PatrollingAiC::OnFrame() {
    if (!ai_) return;
    const float dt = world().time().deltaTime();
    if (RpgGlobals::freezeAll) {
        wait_ = 0;
        state_ = 0;
        if (!useMecanim_)
            CrossFade(idleAnimation_);
        else if (LegacyAnimation* a = animation_.get())
            a->StopClip(movingAnimation_);
        return;
    }
    // Leaves wait_ and state_ as they are, so the wander resumes in mid-phase once the brain is
    // idle again.
    if (ai_->followState != MonsterBrain::BrainState::Idle) return;
    if (state_ == 0) {
        if (useMecanim_) {
            if (LegacyAnimation* a = animation_.get()) a->StopClip(movingAnimation_);
        } else {
            CrossFade(idleAnimation_);
        }
    } else {
        if (useMecanim_) {
            if (LegacyAnimation* a = animation_.get(); a && !movingAnimation_.empty())
                a->Play(movingAnimation_);
        } else {
            CrossFade(movingAnimation_);
        }
        Move(dt);
    }
    // The timer is tested before this frame's dt is added. Only the yaw is replaced, so pitch and
    // roll survive the turn.
    if (state_ == 0 && wait_ >= idleDuration) {
        const glm::vec3 e = transform().eulerAngles();
        transform().SetEulerAngles({e.x, static_cast<float>(world().random().Range(0, 360)), e.z});
        wait_ = 0;
        state_ = 1;
    } else if (state_ == 1 && wait_ >= moveDuration) {
        wait_ = 0;
        state_ = 0;
    }
    wait_ += dt;
}

void PatrollingAiC::Describe(TypeBuilder<PatrollingAiC>& t) {
    using P = PatrollingAiC;
    t.Field("speed", &P::speed)
        .Field("idleDuration", &P::idleDuration)
        .Field("moveDuration", &P::moveDuration);
}

}  // namespace dog
