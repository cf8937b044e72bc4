#pragma once
// A third-person character on the touch controls: walks or sprints relative
// to the camera's heading, turns smoothly towards where it goes, falls under
// the physics gravity, jumps ("Jump" held on the ground) and attacks
// ("Attack" pressed). Axes "Horizontal" and "Vertical"; animator parameter
// "Blend" (stick deflection, 3 when sprinting), states "Jump" and "Attack".
#include "platform/engine/Animator.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/CharacterController.h"

namespace dog {

class P_Movements : public Component {
  public:
    static constexpr float kDeadZone = 0.1f;      // stick length counted as idle
    static constexpr float kGroundStick = -0.5f;  // m/s pressing the grounded character down

    Ref<CharacterController> controller;
    Ref<SceneObject> cam;         // its yaw is the stick's forward; unset: the main camera
    float walkSpeed = 6;          // m/s
    float sprintSpeed = 6;        // m/s while sprinting
    float turnSmoothTime = 0.1f;  // s
    Ref<Animator> animator;
    float yspeed = 0;      // m/s, vertical
    float jumpHeight = 0;  // m/s given by a jump
    float gravity = 0;     // unused: the physics gravity is used
    bool sprint = false;

    void Sprint(bool on) { sprint = on; }

    void OnPhysicsStep() override;
    void OnFrame() override;  // the attack
    static void Describe(TypeBuilder<P_Movements>& t);

  private:
    float turnSmoothVelocity = 0;  // degrees/s, state of the smoothed turn
    float speed = 0;               // m/s, current ground speed
};

}  // namespace dog
