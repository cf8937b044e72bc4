#pragma once
// An enemy's brain: finds the nearest player-side character near it, chases
// it over the navigation mesh, fights it with timed combos that spawn attack
// objects, recoils when hit, and wanders while it has nothing to chase.
// It tags its object "Enemy" when it starts. A hurt enemy searches much
// farther and always chases; one that gives up at lostSight heals fully.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"
#include "rpg/ai/PatrollingSetting.h"

namespace dog {

class Animator;
class CharacterStatus;
class NavAgent;

class AiNavMesh : public Component {
  public:
    enum class AIState { Moving = 0, Pausing = 1, Idle = 2, Patrol = 3 };

    Ref<SceneObject> mainModel;  // carries the animations; own object by default
    Ref<SceneObject> followTarget;
    float approachDistance = 2.0f;  // m, attack range and the agent's stopping distance
    float detectRange = 15.0f;      // m
    float lostSight = 100.0f;       // m, chase give-up distance
    float speed = 4.0f;             // m/s
    bool useMecanim = false;
    Ref<Animator> animator;
    std::string movingAnimation, idleAnimation, hurtAnimation;
    std::vector<std::string> attackAnimation = {""};  // one clip per combo hit
    int c = 0;                                        // next combo hit
    bool flinch = false, stability = false, freeze = false;
    TemplateRef bulletPrefab;
    Ref<SceneObject> attackPoint;                                    // own object by default
    float attackCast = 0.3f, comboDelay = 0.3f, attackDelay = 0.5f;  // s
    AIState followState = AIState::Idle;
    bool cancelAttack = false;
    std::string attackVoice, hurtVoice;
    bool aimAtTarget = true;
    float aimUpward = 0.8f;  // m
    PatrollingSetting patrolSetting;

    glm::vec3 GetDestination() const;  // the target's x, z at our own height
    void Flinch(Ref<SceneObject> hitBy);
    void ActivateSkill(TemplateRef skill, float castTime, float delay, std::string anim,
                       float dist);
    float distance() const { return distance_; }
    bool attacking() const { return attacking_; }
    int patrolState() const { return patrolState_; }

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<AiNavMesh>& t);

  private:
    void FindClosestEnemy();
    void FindClosest();
    void PathFinding(glm::vec3 target);
    void CheckDistance();
    void RandomTurning();
    void PatrolStep(float dt);
    void FaceTarget();
    void AimAttackPoint();
    bool WallBetween();
    bool Hurt() const;
    void SetIdle();
    void SetRun();
    void PlayState(const std::string& clip);
    void PlayVoice(const std::string& clip);
    void Move(glm::vec3 displacement);
    void Halt();
    void Spawn(const TemplateRef& t);
    Sequence Attack();
    Sequence KnockBack();
    Sequence UseSkill(TemplateRef skill, float castTime, float delay, std::string anim, float dist);

    CharacterStatus* status_ = nullptr;
    NavAgent* agent_ = nullptr;
    float distance_ = 0.0f;
    int atk_ = 0, matk_ = 0;
    glm::vec3 knock_{0.0f};
    bool attacking_ = false, castSkill_ = false;
    int patrolState_ = 0;
    float patrolWait_ = 0.0f;
};

}  // namespace dog
