#pragma once
// The attack, jump and eat actions of a playable dog, beside its locomotion.
// "Fire1" held: attack (the sphere collider on the dog, its attack volume, is
// switched on and "Attack" plays); "Fire2" held and not in a jump: "Jump"
// plays. The jump clip's events StartJump / FinishJump lift the capsule and
// lunge forward, then land. `Allow` false stops both buttons.
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;
class Button;
class CapsuleCollider;
class Rigidbody;

class DogController : public Component {
  public:
    // The controller of the most recently activated dog (set when it is created).
    static inline Ref<DogController> instance;

    static constexpr glm::vec3 kJumpImpulse{0, 0, 160};  // N·s, along the dog's facing
    static constexpr float kGroundReach = 2.5f;  // m below the landed dog searched for ground

    Ref<Animator> animator;  // where "Attack" and "Jump" play
    bool Jump = false;       // from take-off to landing; the jump button is ignored meanwhile
    Ref<Button> Eatbtn;      // may be empty; its click eats
    bool Allow = false;      // master switch of the two buttons; true from the first run
    // m, the capsule centre in the air, local. The default suits a dog whose
    // standing centre is near it; a smaller dog sets its own, or the lifted
    // capsule would let the body sink that far before it lands.
    glm::vec3 jumpCenter{0, 1.92f, 0.6f};

    void StartJump();   // animation event: take-off
    void FinishJump();  // animation event: landing
    void Eat();         // "Eating" on the controlled dog

    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<DogController>& t);

  private:
    void RestoreCapsule();

    Ref<CapsuleCollider> playerCollider;
    glm::vec3 centerValues{0.0f};  // the capsule centre at first run
    Ref<Rigidbody> rb;
    bool warnedAnimator_ = false;
};

}  // namespace dog
