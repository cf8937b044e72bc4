#pragma once
// The toolkit's own enemy brain: notices the nearest player-side character
// ("Player" or "Ally") within detectRange, walks to it over the navigation
// mesh, and while within approachDistance spawns attackPrefab every
// attackDelay seconds. Add-ons (wandering, skill casting) read its state and
// ask it to cast. It tags its object "Enemy" when it first runs.
//
// Contract:
//   followState        Moving 0 (chasing), Pausing 1 (in reach), Idle 2, Patrol 3
//                      (nothing of its own); Idle whenever nothing is in range,
//                      freezeAll is set or the status is frozen.
//   CastSkill(...)     casts one skill at the current target when it is nearer
//                      than maxDistance and no other cast runs and the status is
//                      neither silenced nor frozen: plays `anim`, waits
//                      castTime, spawns `skill` at the target (spawnAtTarget) or
//                      at itself, configured as this enemy's attack, then holds
//                      still `delay` seconds. The caller does not wait for it.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;
class CharacterStatus;
class LegacyAnimation;
class NavAgent;

class MonsterBrain : public Component {
  public:
    enum class BrainState { Moving = 0, Pausing = 1, Idle = 2, Patrol = 3 };

    BrainState followState = BrainState::Idle;
    Ref<SceneObject> mainModel;  // carries the animations; own object by default
    bool useMecanim = false;     // animator states (true) or legacy clips (false)
    std::string movingAnimation, idleAnimation;
    Ref<LegacyAnimation> animation;  // the main model's legacy clips by default
    float detectRange = 10.0f;       // m
    float approachDistance = 2.0f;   // m
    float speed = 3.0f;              // m/s
    TemplateRef attackPrefab;        // spawned in reach, configured as our attack
    float attackDelay = 1.5f;        // s between attacks

    Ref<SceneObject> target() const { return target_; }
    bool casting() const { return casting_; }
    void CastSkill(TemplateRef skill, float castTime, float delay, std::string anim,
                   float maxDistance, bool spawnAtTarget);

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<MonsterBrain>& t);

  private:
    void FindTarget();
    void Halt();
    void Face(glm::vec3 at);
    void Spawn(const TemplateRef& t, glm::vec3 at);
    void Animate(const std::string& clip);
    Sequence Cast(TemplateRef skill, float castTime, float delay, std::string anim,
                  float maxDistance, bool spawnAtTarget);

    CharacterStatus* status_ = nullptr;
    NavAgent* agent_ = nullptr;
    Ref<SceneObject> target_;
    float sinceAttack_ = 0.0f;
    bool casting_ = false;
};

}  // namespace dog
