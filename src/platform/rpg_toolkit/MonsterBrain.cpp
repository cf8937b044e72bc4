/*
 * Drives an enemy that looks for the nearest opponent, chases it and attacks in reach. OnFrame
 * picks the target and state anew on each frame that isn't frozen, casting or patrolling, and both
 * basic attacks and skills leave through Spawn, which gives them this enemy's stats. A skill runs
 * as a coroutine beside OnFrame; the two share casting_, which makes OnFrame hold still until the
 * cast is over.
 */
#include "platform/rpg_toolkit/MonsterBrain.h"

#include <cmath>
#include <limits>

#include "platform/engine/Animator.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void MonsterBrain::OnFirstRun() {
    object().SetTag("Enemy");
    if (!mainModel) mainModel = &object();
    // Needs mainModel settled by the line above, since the clips are looked up on that model.
    if (!animation && mainModel) animation = mainModel->GetComponent<LegacyAnimation>();
    status_ = GetComponent<CharacterStatus>();
    agent_ = GetComponent<NavAgent>();
    if (agent_) {
        // Copied once here, so later changes to speed or approachDistance don't reach the agent
        // through this class.
        agent_->speed = speed;
        agent_->stoppingDistance = approachDistance;
    }
    followState = BrainState::Idle;
    // The first attack comes as soon as a target is in reach.
    sinceAttack_ = attackDelay;
}

void MonsterBrain::FindTarget() {
    const glm::vec3 here = transform().position();
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    auto side = [](const SceneObject& o) { return o.CompareTag("Player") || o.CompareTag("Ally"); };
    for (Collider* c : world().System<PhysicsWorld>().OverlapSphere(here, detectRange, side)) {
        SceneObject& o = c->object();
        const glm::vec3 d = o.transform().position() - here;
        // Squared distances order the same way as real ones and save the root. They are measured
        // to the object's position, not to its collider's surface.
        if (const float d2 = glm::dot(d, d); d2 < bestD) bestD = d2, best = &o;
    }
    // Also clears the old target when nothing was found.
    target_ = best;
}

void MonsterBrain::Halt() {
    if (agent_) agent_->SetVelocity(glm::vec3(0.0f));
}

void MonsterBrain::Face(glm::vec3 at) {
    glm::vec3 d = at - transform().position();
    d.y = 0;
    // Straight above or below there is no direction to turn to; atan2(0, 0) would snap the yaw to
    // 0.
    if (glm::dot(d, d) < 1e-8f) return;
    const glm::vec3 e = transform().eulerAngles();
    // Yaw 0 looks along +z, hence x before z: an offset of (1, 0, 0) gives 90 degrees. Pitch and
    // roll stay as they were.
    transform().SetEulerAngles({e.x, glm::degrees(std::atan2(d.x, d.z)), e.z});
}

void MonsterBrain::Animate(const std::string& clip) {
    if (clip.empty()) return;
    if (useMecanim) {
        if (Animator* a = mainModel ? mainModel->GetComponent<Animator>() : nullptr) a->Play(clip);
    } else if (LegacyAnimation* a = animation.get()) {
        a->Play(clip);
    }
}

void MonsterBrain::Spawn(const TemplateRef& t, glm::vec3 at) {
    if (!t) return;
    SceneObject& copy = world().Instantiate(t, at, transform().rotation());
    copy.SetActive(true);
    // Totals are read at spawn time, so current buffs count; without a status the attack is set up
    // with 0 for both.
    const int atk = status_ ? status_->totalAtk : 0;
    const int matk = status_ ? status_->totalMatk : 0;
    if (auto* a = copy.GetComponent<AttackPart>()) a->Setup(atk, matk, "Enemy", &object());
}

void MonsterBrain::OnFrame() {
    const float dt = world().time().deltaTime();
    // Counted before the returns below, so the attack delay keeps running down during a freeze or
    // a cast.
    sinceAttack_ += dt;
    if (RpgGlobals::freezeAll || (status_ && status_->freeze) || casting_) {
        Halt();
        // A cast leaves followState as it was, while a freeze outside a cast resets it, even from
        // Patrol.
        if (!casting_) followState = BrainState::Idle;
        return;
    }
    // Patrol leaves movement to other code: no search, chase or halt happens here until the state
    // changes.
    if (followState == BrainState::Patrol) return;
    FindTarget();
    SceneObject* t = target_.get();
    if (!t) {
        // Halts just on the change to Idle, so an agent that other code moves while Idle isn't
        // stopped again every frame.
        if (followState != BrainState::Idle) Halt();
        followState = BrainState::Idle;
        return;
    }
    glm::vec3 d = t->transform().position() - transform().position();
    // Reach ignores height: an offset of (1, 5, 1) counts as about 1.41 m, within the default 2.0.
    d.y = 0;
    if (std::sqrt(glm::dot(d, d)) > approachDistance) {
        followState = BrainState::Moving;
        if (agent_) agent_->SetDestination(t->transform().position());
        return;
    }
    followState = BrainState::Pausing;
    Halt();
    Face(t->transform().position());
    if (sinceAttack_ >= attackDelay) {
        // Starts again from 0 instead of subtracting attackDelay, so a long chase earns one attack
        // and not a burst.
        sinceAttack_ = 0;
        Spawn(attackPrefab, transform().position());
    }
}

void MonsterBrain::CastSkill(TemplateRef skill, float castTime, float delay, std::string anim,
                             float maxDistance, bool spawnAtTarget) {
    StartSequence(
        Cast(std::move(skill), castTime, delay, std::move(anim), maxDistance, spawnAtTarget));
}

// Parameters come by value because the coroutine outlives the call; references could dangle across
// the waits.
Sequence MonsterBrain::Cast(TemplateRef skill, float castTime, float delay, std::string anim,
                            float maxDistance, bool spawnAtTarget) {
    if (casting_ || (status_ && (status_->silence || status_->freeze))) co_return;
    SceneObject* t = target_.get();
    // This distance includes height, unlike the reach test in OnFrame, and a target at exactly
    // maxDistance is refused.
    if (!t || glm::distance(t->transform().position(), transform().position()) >= maxDistance)
        co_return;
    // Set before the first wait, so a second request meanwhile ends at the check above. OnFrame
    // also stops searching, so target_ can't switch to another character during the cast.
    casting_ = true;
    Halt();
    Face(t->transform().position());
    Animate(anim);
    co_await WaitSeconds(castTime);
    // The target may have gone during the wind-up: then the skill lands where we stand.
    const SceneObject* still = target_.get();
    Spawn(skill, spawnAtTarget && still ? still->transform().position() : transform().position());
    // casting_ stays set through this wait, which is what keeps the enemy still after the skill.
    co_await WaitSeconds(delay);
    casting_ = false;
}

void MonsterBrain::Describe(TypeBuilder<MonsterBrain>& t) {
    using M = MonsterBrain;
    t.Field("followState", &M::followState)
        .Field("mainModel", &M::mainModel)
        .Field("useMecanim", &M::useMecanim)
        .Field("movingAnimation", &M::movingAnimation)
        .Field("idleAnimation", &M::idleAnimation)
        .Field("animation", &M::animation)
        .Field("detectRange", &M::detectRange)
        .Field("approachDistance", &M::approachDistance)
        .Field("speed", &M::speed)
        .Field("attackPrefab", &M::attackPrefab)
        .Field("attackDelay", &M::attackDelay);
}

}  // namespace dog
