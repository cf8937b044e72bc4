#pragma once
// The locomotion of a playable animal: moves and turns its Rigidbody from a
// move input (AnimalInput feeds it), walks or runs, keeps the body upright
// and sets its animator's locomotion parameters.
//
// Steering. cameraInput false: input y walks along the facing (backwards at
// half the walk speed) and input x turns. cameraInput true: the input is a
// direction in the heading of `referenceFrame` (world axes when empty); the
// animal turns towards it and moves along its facing.
//
// Locks. LockMovement: input no longer moves or turns the animal.
// LockForwardMovement / LockHorizontalMovement drop the forward (y) and the
// sideways (x) part of the input. Plain fields: disabling and enabling the
// controller leaves them as they are.
//
// Pushes from outside (a jump's impulse, a hit) are kept and fade at
// `momentumDamping`; a sleeping body stays asleep until there is input.
//
// Animator parameters, set every frame while live (when there is an animator):
//   "Vertical"   float  forward input after the locks, doubled when running (-1..2)
//   "Horizontal" float  sideways input after the locks (-1..1)
//   "Speed"      float  m/s over the ground
//   "Moving"     bool   there is input after the locks
//   "Sprint"     bool
#include <glm/glm.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;
class Rigidbody;

class AnimalController : public Component {
  public:
    float walkSpeed = 1.5f;           // m/s at full input
    float runSpeed = 4.5f;            // m/s at full input while sprinting
    float turnSpeed = 180;            // degrees per second at full input
    float momentumDamping = 3;        // per second: how fast outside pushes fade
    bool cameraInput = false;         // steering, see above
    Ref<SceneObject> referenceFrame;  // cameraInput: the heading input is relative to
    Ref<Animator> animator;           // empty: the one on this object

    bool LockMovement = false;
    bool LockForwardMovement = false;
    bool LockHorizontalMovement = false;

    // x sideways / turn, y forward; each clamped to -1..1.
    void SetInput(glm::vec2 move, bool sprint);
    glm::vec2 input() const { return input_; }
    bool sprint() const { return sprint_; }
    glm::vec2 effectiveInput() const;       // after the locks
    float speed() const { return speed_; }  // m/s over the ground at the last step

    void OnDisable() override;  // forgets the input; the locks stay
    void OnFrame() override;
    void OnPhysicsStep() override;
    static void Describe(TypeBuilder<AnimalController>& t);

  private:
    Animator* FindAnimator() const;

    glm::vec2 input_{0.0f};
    bool sprint_ = false;
    glm::vec3 commanded_{0.0f};  // horizontal velocity asked for at the last step, m/s
    float speed_ = 0;
    bool warnedBody_ = false;
};

}  // namespace dog
