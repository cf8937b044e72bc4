/*
 * Drives a character controller from touch input: the physics step handles turning, gravity,
 * jumping and walking, and the frame callback handles only the attack. Each physics step first
 * adds gravity to yspeed, then may replace it with the ground stick or a jump, and finally spends
 * it in a single Move call. Facing is smoothed but the direction of travel is not, so the
 * character can already move along a new heading while still turning towards it.
 */
#include "world/P_Movements.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/touch/TouchControls.h"

namespace dog {

namespace {

// Critically damped approach of `current` to `target` (angles in degrees,
// the short way round), as game engines' smooth damp does.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // The remainder is the shortest signed turn: from 350 to 10 it is 20 rather than -340, so the
    // target becomes 370.
    float delta = std::remainder(target - current, 360.0f);
    target = current + delta;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x); for a dt of zero or more it stays above 0 and at most 1, so a long
    // step cannot make the result grow.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        // Landing on the target also drops the stored velocity, so the next step starts from rest.
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

void P_Movements::Describe(TypeBuilder<P_Movements>& t) {
    using P = P_Movements;
    t.Field("controller", &P::controller)
        .Field("cam", &P::cam)
        .Field("walkSpeed", &P::walkSpeed)
        .Field("sprintSpeed", &P::sprintSpeed)
        .Field("turnSmoothTime", &P::turnSmoothTime)
        .Field("animator", &P::animator)
        .Field("yspeed", &P::yspeed)
        .Field("jumpHeight", &P::jumpHeight)
        .Field("gravity", &P::gravity)
        .Field("sprint", &P::sprint)
        .Op("Sprint", &P::Sprint);
}

void P_Movements::OnPhysicsStep() {
    float dt = world().time().deltaTime();
    TouchControls& touch = world().System<TouchControls>();
    float x = touch.GetAxisRaw("Horizontal"), z = touch.GetAxisRaw("Vertical");
    glm::vec3 d(x, 0, z);
    float length = glm::length(d);

    // Added before the ground check, which replaces the sum while grounded, so falling speed
    // builds up only in the air.
    yspeed += world().System<PhysicsWorld>().gravity().y * dt;

    float camYaw = 0;
    // Without a camera of its own the controller steers by the main camera.
    SceneObject* c = cam.get();
    if (!c)
        if (Camera* main = Camera::main(world())) c = &main->object();
    if (c) camYaw = c->transform().eulerAngles().y;
    // Measured from forward towards the right: a stick at (1, 0) gives 90 degrees, and a camera
    // yaw of 30 makes the heading 120.
    float heading = std::atan2(x, z) * 57.29578f + camYaw;
    float facing = SmoothDampAngle(transform().eulerAngles().y, heading, turnSmoothVelocity,
                                   turnSmoothTime, dt);
    glm::quat move = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));

    CharacterController* body = controller.get();
    Animator* anim = animator.get();
    if (body && body->isGrounded()) {
        // Must precede the jump check: a held Jump overwrites this value, and the reverse order
        // would cancel the jump.
        yspeed = kGroundStick;
        if (touch.GetButton("Jump")) {
            yspeed = jumpHeight;
            if (anim) anim->Play("Jump");
        }
    }

    if (length > kDeadZone) {
        if (sprint) {
            if (anim) anim->SetFloat("Blend", 3);
            speed = sprintSpeed;
        } else {
            speed = walkSpeed;
            if (anim) anim->SetFloat("Blend", length);
        }
        transform().SetRotation(glm::angleAxis(glm::radians(facing), glm::vec3(0, 1, 0)));
        // The direction has unit length, so stick deflection does not scale the speed: 6 m/s over
        // a 0.02 s step covers 0.12 m.
        glm::vec3 step = move * glm::vec3(0, 0, 1) * speed * dt;
        step.y = yspeed * dt;
        if (body) body->Move(step);
    } else {
        if (anim) anim->SetFloat("Blend", length);
        // An idle character still needs the vertical move, or it would hang in the air when the
        // stick is released.
        if (body) body->Move(glm::vec3(0, yspeed * dt, 0));
    }
}

void P_Movements::OnFrame() {
    if (world().System<TouchControls>().GetButtonDown("Attack"))
        if (Animator* anim = animator.get()) anim->Play("Attack");
}

}  // namespace dog
