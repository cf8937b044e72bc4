/*
 * Runs an enemy as a per-frame state machine plus timed sequences. OnFrame picks the nearest
 * target, then patrols, chases or stands, and on reaching approachDistance it starts Attack, which
 * goes on by itself through CheckDistance. The sequences and OnFrame talk through shared flags:
 * freeze holds the enemy still during an attack or cast, flinch drives the recoil, and
 * cancelAttack lets a hit abort a cast. OnFirstRun must come first, since it fills in the agent,
 * status and attack point that the rest relies on.
 */
#include "rpg/ai/AiNavMesh.h"

#include <cmath>
#include <limits>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

namespace {
LegacyAnimation* Legacy(const Ref<SceneObject>& model) {
    return model ? model->GetComponent<LegacyAnimation>() : nullptr;
}
}  // namespace

// Taking our own height makes the distance in OnFrame horizontal: a target 3 m along x, 4 m along
// z and 5 m up counts as 5 m away. With no target the result is our own position.
glm::vec3 AiNavMesh::GetDestination() const {
    if (!followTarget) return transform().position();
    const glm::vec3 t = followTarget->transform().position();
    return {t.x, transform().position().y, t.z};
}

void AiNavMesh::OnFirstRun() {
    object().SetTag("Enemy");
    agent_ = GetComponent<NavAgent>();
    if (agent_) {
        // The agent gets these values once, so later changes to approachDistance or speed on this
        // component don't reach it from here.
        agent_->stoppingDistance = approachDistance;
        agent_->speed = speed;
    }
    if (!attackPoint) attackPoint = &object();
    if (!mainModel) mainModel = &object();
    status_ = GetComponent<CharacterStatus>();
    if (status_) {
        // Attack power is copied once as well; Spawn uses these copies, not the current values in
        // the status.
        atk_ = status_->atk;
        matk_ = status_->matk;
    }
    followState = AIState::Idle;
    if (!useMecanim) {
        if (LegacyAnimation* a = Legacy(mainModel)) {
            if (!idleAnimation.empty()) a->Play(idleAnimation);
            if (!hurtAnimation.empty()) a->SetLayer(hurtAnimation, 10);
        }
    } else if (!animator && mainModel) {
        animator = mainModel->GetComponent<Animator>();
    }
    if (!GetComponent<AudioSource>()) object().AddComponent<AudioSource>().playOnAwake = false;
}

bool AiNavMesh::Hurt() const {
    return status_ && status_->health < status_->maxHealth;
}

// The order of the checks is their priority: recoil, then freeze, then the global freeze, then a
// missing target, and only then the state machine. The target search comes before them all, so it
// runs even while the enemy is held.
void AiNavMesh::OnFrame() {
    const float dt = world().time().deltaTime();
    FindClosestEnemy();
    if (useMecanim && animator) animator->SetBool("hurt", flinch);
    if (flinch) {
        Halt();
        // knock_ is a unit vector, so the recoil runs at 6 m/s; over KnockBack's 0.2 s that is
        // about 1.2 m.
        Move(knock_ * 6.0f * dt);
        return;
    }
    // Attack and UseSkill raise freeze for their whole duration, which is what keeps the enemy in
    // place while it strikes or casts.
    if (freeze || (status_ && status_->freeze)) {
        Halt();
        return;
    }
    if (RpgGlobals::freezeAll) {
        followState = AIState::Idle;
        SetIdle();
        return;
    }
    if (!followTarget) {
        if (followState == AIState::Moving || followState == AIState::Pausing) {
            followState = AIState::Idle;
            SetIdle();
        }
        if (followState == AIState::Idle && patrolSetting.enable) PatrolStep(dt);
        return;
    }
    const glm::vec3 here = transform().position();
    distance_ = glm::distance(here, GetDestination());
    switch (followState) {
        case AIState::Idle: {
            if (patrolSetting.enable) PatrolStep(dt);
            const float dy = std::abs(here.y - followTarget->transform().position().y);
            // An unhurt enemy needs the target within 4 m of height and inside detectRange; a hurt
            // one skips both tests.
            if ((dy <= 4.0f && distance_ < detectRange) || Hurt()) followState = AIState::Moving;
            break;
        }
        case AIState::Pausing:
            // This case only turns and waits for the target to leave. Repeated attacks are started
            // by CheckDistance.
            SetIdle();
            FaceTarget();
            if (distance_ > approachDistance) followState = AIState::Moving;
            break;
        case AIState::Patrol:
            break;
        case AIState::Moving:
            SetRun();
            if (distance_ <= approachDistance) {
                followState = AIState::Pausing;
                StartSequence(Attack());
            } else if (distance_ < lostSight) {
                PathFinding(followTarget->transform().position());
            } else {
                // Healing comes with giving up because Hurt() would otherwise send the Idle state
                // straight back to Moving on the next frame.
                if (status_) status_->health = status_->maxHealth;
                followState = AIState::Idle;
                SetIdle();
            }
            break;
    }
}

// With the default values the radius is 15 m, or 15 + 100 + 3 = 118 m when hurt. If nothing is
// found, the old target stays, so a chase can go on beyond the radius. Squared distances are
// enough for picking the nearest.
void AiNavMesh::FindClosestEnemy() {
    float r = detectRange;
    if (Hurt()) r += lostSight + 3.0f;
    const glm::vec3 here = transform().position();
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    auto side = [](const SceneObject& o) { return o.CompareTag("Player") || o.CompareTag("Ally"); };
    for (Collider* col : world().System<PhysicsWorld>().OverlapSphere(here, r, side)) {
        SceneObject& o = col->object();
        const glm::vec3 d = o.transform().position() - here;
        const float d2 = glm::dot(d, d);
        if (d2 < bestD) bestD = d2, best = &o;
    }
    if (best) followTarget = best;
}

// Unlike FindClosestEnemy, this has no range limit and considers objects tagged "Player" but not
// "Ally".
void AiNavMesh::FindClosest() {
    const glm::vec3 here = transform().position();
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (SceneObject* o : world().FindAllWithTag("Player")) {
        const glm::vec3 d = o->transform().position() - here;
        const float d2 = glm::dot(d, d);
        if (d2 < bestD) bestD = d2, best = o;
    }
    if (best) followTarget = best;
}

void AiNavMesh::PathFinding(glm::vec3 target) {
    if (!agent_ || agent_->SetDestination(target)) return;
    // A target off the mesh (on a roof, across water) is waited for at the
    // mesh's nearest point within our detection range; farther, we stay put.
    glm::vec3 edge;
    if (world().System<NavMesh>().SamplePosition(target, detectRange, edge))
        agent_->SetDestination(edge);
}

void AiNavMesh::Halt() {
    if (agent_) agent_->SetVelocity(glm::vec3(0.0f));
}

// The displacement is in metres for this frame; both callers have already multiplied their speed
// by dt.
void AiNavMesh::Move(glm::vec3 displacement) {
    if (auto* cc = GetComponent<CharacterController>())
        cc->Move(displacement);
    else
        transform().SetPosition(transform().position() + displacement);
}

void AiNavMesh::FaceTarget() {
    if (!followTarget) return;
    glm::vec3 d = followTarget->transform().position() - transform().position();
    d.y = 0;
    // A target straight above or below gives no heading, so the current one is kept. The limit is
    // a squared length, equal to 0.1 mm.
    if (glm::dot(d, d) < 1e-8f) return;
    const glm::vec3 e = transform().eulerAngles();
    // Yaw 0 faces +z, hence atan2(x, z): a target due +x gives 90 degrees. Pitch and roll are left
    // alone.
    transform().SetEulerAngles({e.x, glm::degrees(std::atan2(d.x, d.z)), e.z});
}

void AiNavMesh::AimAttackPoint() {
    if (!aimAtTarget || !followTarget || !attackPoint) return;
    Transform& ap = attackPoint->transform();
    glm::vec3 at = followTarget->transform().position();
    // If the heights differ by more than 0.3 m, the aim is raised by aimUpward: an attack point at
    // 1.2 m and a target at 0 m give an aim height of 0.8 m. When attackPoint is our own object,
    // LookAt turns the whole enemy.
    if (std::abs(ap.position().y - at.y) > 0.3f) at.y += aimUpward;
    ap.LookAt(at);
}

// More than a query: when a "Wall" object blocks the line, it also renews the path to the target
// and sets Pausing. Obstacles with other tags don't count as blocking.
bool AiNavMesh::WallBetween() {
    if (!followTarget) return false;
    RaycastHit hit;
    if (!world().System<PhysicsWorld>().Linecast(transform().position(),
                                                 followTarget->transform().position(), hit))
        return false;
    if (!hit.collider || !hit.collider->object().CompareTag("Wall")) return false;
    PathFinding(followTarget->transform().position());
    followState = AIState::Pausing;
    return true;
}

void AiNavMesh::RandomTurning() {
    const glm::vec3 e = transform().eulerAngles();
    transform().SetEulerAngles({e.x, static_cast<float>(world().random().Range(0, 360)), e.z});
    if (useMecanim || !movingAnimation.empty()) SetRun();
    patrolState_ = 1;
    patrolWait_ = 0;
}

// patrolState_ is 0 while standing and 1 while walking, and patrolWait_ is the time spent in that
// phase. Time is added after the checks, so a phase ends on the first step that finds its duration
// already reached. Walking goes through Move, not the agent.
void AiNavMesh::PatrolStep(float dt) {
    if (patrolState_ == 1)
        Move(transform().rotation() * glm::vec3(0, 0, 1) * patrolSetting.patrolSpeed * dt);
    if (patrolState_ == 0 && patrolWait_ >= patrolSetting.idleDuration) {
        RandomTurning();
    } else if (patrolState_ == 1 && patrolWait_ >= patrolSetting.moveDuration) {
        if (useMecanim || !idleAnimation.empty()) SetIdle();
        patrolState_ = 0;
        patrolWait_ = 0;
    }
    patrolWait_ += dt;
}

void AiNavMesh::SetIdle() {
    if (useMecanim) {
        if (animator) animator->SetBool("run", false);
    } else if (LegacyAnimation* a = Legacy(mainModel); a && !idleAnimation.empty()) {
        a->CrossFade(idleAnimation, 0.2f);
    }
}

void AiNavMesh::SetRun() {
    if (useMecanim) {
        if (animator) animator->SetBool("run", true);
    } else if (LegacyAnimation* a = Legacy(mainModel); a && !movingAnimation.empty()) {
        a->CrossFade(movingAnimation, 0.2f);
    }
}

void AiNavMesh::PlayState(const std::string& clip) {
    if (clip.empty()) return;
    if (useMecanim) {
        if (animator) animator->Play(clip);
    } else if (LegacyAnimation* a = Legacy(mainModel)) {
        a->Play(clip);
    }
}

void AiNavMesh::PlayVoice(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(clip);
}

// Both normal attacks and skills come through here, so both carry atk_ and matk_, the side "Enemy"
// and this object as their source.
void AiNavMesh::Spawn(const TemplateRef& t) {
    if (!t || !attackPoint) return;
    Transform& ap = attackPoint->transform();
    SceneObject& copy = world().Instantiate(t, ap.position(), ap.rotation());
    copy.SetActive(true);
    if (auto* a = copy.GetComponent<AttackPart>()) a->Setup(atk_, matk_, "Enemy", &object());
}

// One combo hit per run, with c choosing the clip. With three clips, hits 0 and 1 are followed by
// comboDelay, and hit 2 by attackDelay and a return to c = 0.
Sequence AiNavMesh::Attack() {
    if (WallBetween()) co_return;
    // Drops a cancel left by an earlier hit, so that only a flinch during the coming cast aborts
    // it.
    cancelAttack = false;
    if (flinch || (status_ && status_->freeze) || freeze || attacking_) co_return;
    freeze = attacking_ = true;
    if (c >= 0 && c < static_cast<int>(attackAnimation.size())) PlayState(attackAnimation[c]);
    AimAttackPoint();
    co_await WaitSeconds(attackCast);
    // Flinch sets this during the wait. The flags must be released on this exit too, or OnFrame
    // would stay in its freeze branch.
    if (cancelAttack) {
        c = 0;
        freeze = attacking_ = false;
        co_return;
    }
    if (!flinch) PlayVoice(attackVoice);
    Spawn(bulletPrefab);
    ++c;
    if (c < static_cast<int>(attackAnimation.size())) {
        co_await WaitSeconds(comboDelay);
    } else {
        co_await WaitSeconds(attackDelay);
        c = 0;
    }
    // Cleared before CheckDistance, because the Attack it may start exits at once while either
    // flag is set.
    freeze = attacking_ = false;
    CheckDistance();
}

void AiNavMesh::CheckDistance() {
    if (!followTarget || RpgGlobals::freezeAll) {
        followState = AIState::Idle;
        SetIdle();
        return;
    }
    // This distance includes height, unlike the one in OnFrame.
    const float d = glm::distance(transform().position(), followTarget->transform().position());
    if (d <= approachDistance) {
        FaceTarget();
        StartSequence(Attack());
    } else {
        followState = AIState::Moving;
    }
    // A small step back keeps the combo: with approachDistance 2, a target at 2.3 m leaves c
    // alone, while one at 2.6 m resets it.
    if (d > approachDistance + 0.55f) c = 0;
}

void AiNavMesh::Flinch(Ref<SceneObject>) {
    if (stability) return;
    if (!hurtVoice.empty() && status_ && status_->health > 0)
        if (auto* src = GetComponent<AudioSource>()) {
            src->clip = hurtVoice;
            src->Play();
        }
    cancelAttack = true;
    // Turning first makes the backward vector point away from the target; without a target the
    // push follows the current facing.
    FaceTarget();
    knock_ = transform().rotation() * glm::vec3(0, 0, -1);
    StartSequence(KnockBack());
    if (!useMecanim)
        if (LegacyAnimation* a = Legacy(mainModel)) {
            if (!hurtAnimation.empty()) a->Play(hurtAnimation);
            if (!movingAnimation.empty()) a->CrossFade(movingAnimation, 0.2f);
        }
    followState = AIState::Moving;
}

Sequence AiNavMesh::KnockBack() {
    flinch = true;
    co_await WaitSeconds(0.2);
    flinch = false;
}

void AiNavMesh::ActivateSkill(TemplateRef skill, float castTime, float delay, std::string anim,
                              float dist) {
    // The sequence outlives this call, so UseSkill takes its arguments by value and keeps its own
    // copies; references could dangle across the waits.
    StartSequence(UseSkill(std::move(skill), castTime, delay, std::move(anim), dist));
}

Sequence AiNavMesh::UseSkill(TemplateRef skill, float castTime, float delay, std::string anim,
                             float dist) {
    if (WallBetween()) co_return;
    cancelAttack = false;
    if (flinch || !followTarget) co_return;
    if (glm::distance(transform().position(), followTarget->transform().position()) >= dist)
        co_return;
    // Silence blocks skills only; Attack doesn't look at it. castSkill_ stops a second cast from
    // overlapping this one.
    if ((status_ && (status_->silence || status_->freeze)) || castSkill_) co_return;
    freeze = castSkill_ = true;
    PlayState(anim);
    AimAttackPoint();
    co_await WaitSeconds(castTime);
    // A cancelled cast spawns nothing and skips the delay, but still releases both flags below.
    if (!cancelAttack) {
        Spawn(skill);
        co_await WaitSeconds(delay);
    }
    freeze = castSkill_ = false;
}

// FindClosest is private, yet can be registered as an operation because Describe is a member of
// the class.
void AiNavMesh::Describe(TypeBuilder<AiNavMesh>& t) {
    using A = AiNavMesh;
    t.Field("mainModel", &A::mainModel)
        .Field("followTarget", &A::followTarget)
        .Field("approachDistance", &A::approachDistance)
        .Field("detectRange", &A::detectRange)
        .Field("lostSight", &A::lostSight)
        .Field("speed", &A::speed)
        .Field("useMecanim", &A::useMecanim)
        .Field("animator", &A::animator)
        .Field("movingAnimation", &A::movingAnimation)
        .Field("idleAnimation", &A::idleAnimation)
        .Field("hurtAnimation", &A::hurtAnimation)
        .Field("attackAnimation", &A::attackAnimation)
        .Field("c", &A::c)
        .Field("flinch", &A::flinch)
        .Field("stability", &A::stability)
        .Field("freeze", &A::freeze)
        .Field("bulletPrefab", &A::bulletPrefab)
        .Field("attackPoint", &A::attackPoint)
        .Field("attackCast", &A::attackCast)
        .Field("comboDelay", &A::comboDelay)
        .Field("attackDelay", &A::attackDelay)
        .Field("followState", &A::followState)
        .Field("cancelAttack", &A::cancelAttack)
        .Field("attackVoice", &A::attackVoice)
        .Field("hurtVoice", &A::hurtVoice)
        .Field("aimAtTarget", &A::aimAtTarget)
        .Field("aimUpward", &A::aimUpward)
        .Field("patrolSetting", &A::patrolSetting)
        .Op("Flinch", &A::Flinch)
        .Op("FindClosest", &A::FindClosest);
}

}  // namespace dog
