/*
 * Turns a stored move input into the motion of a Rigidbody and into animator parameters. SetInput
 * only keeps the input; both hooks read it through effectiveInput, so a lock acts at use and the
 * input is still there when the lock is lifted. Physics steps run before OnFrame, which therefore
 * publishes the speed_ of the last step. Between steps commanded_ holds the velocity asked for, so
 * the next step can tell an outside push from its own motion.
 */
#include "platform/locomotion/AnimalController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

namespace dog {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};

// Heading in radians about +y; 0 faces +z, positive turns towards +x.
float YawOf(glm::quat q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

glm::vec3 Heading(float yaw) {
    return {std::sin(yaw), 0, std::cos(yaw)};
}

// Brings an angle into -pi..pi, so that a turn goes the short way round. fmod keeps the sign of
// its input, hence the added full turn for negatives. 3pi/2 is pi/2 after the fmod and leaves as
// -pi/2.
float WrapAngle(float a) {
    const float pi = glm::pi<float>();
    a = std::fmod(a + pi, 2 * pi);
    if (a < 0) a += 2 * pi;
    return a - pi;
}

}  // namespace

void AnimalController::SetInput(glm::vec2 move, bool sprint) {
    // Clamping does not reliably remove a NaN, which would then reach the body's rotation and
    // velocity.
    if (std::isnan(move.x)) move.x = 0;
    if (std::isnan(move.y)) move.y = 0;
    input_ = glm::clamp(move, glm::vec2(-1.0f), glm::vec2(1.0f));
    sprint_ = sprint;
}

glm::vec2 AnimalController::effectiveInput() const {
    if (LockMovement) return {0, 0};
    return {LockHorizontalMovement ? 0.0f : input_.x, LockForwardMovement ? 0.0f : input_.y};
}

void AnimalController::OnDisable() {
    input_ = {0, 0};
    sprint_ = false;
    // Whatever the body does while we are off counts as an outside push later.
    commanded_ = {0, 0, 0};
}

Animator* AnimalController::FindAnimator() const {
    if (Animator* a = animator.get()) return a;
    return GetComponent<Animator>();
}

void AnimalController::OnFrame() {
    Animator* a = FindAnimator();
    if (!a) return;
    glm::vec2 in = effectiveInput();
    float gait = sprint_ ? 2.0f : 1.0f;
    // Without cameraInput only forward input is scaled by the gait: sprinting, y = 1 gives 2 but y
    // = -1 stays -1, as there is no backwards run.
    float vertical =
        cameraInput ? std::min(1.0f, glm::length(in)) * gait : in.y * (in.y > 0 ? gait : 1.0f);
    a->SetFloat("Vertical", vertical);
    a->SetFloat("Horizontal", in.x);
    a->SetFloat("Speed", speed_);
    a->SetBool("Moving", glm::length(in) > 0.01f);
    a->SetBool("Sprint", sprint_);
}

void AnimalController::OnPhysicsStep() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !rb->live()) {
        if (!warnedBody_)
            world().console().Logf(
                "AnimalController on '{}' has no enabled Rigidbody; the animal will not move",
                object().Path());
        warnedBody_ = true;
        return;
    }
    const float dt = world().time().fixedDeltaTime();
    const glm::vec2 in = effectiveInput();
    Transform& t = transform();
    const glm::quat q = t.rotation();
    float yaw = YawOf(q);
    const float gait = sprint_ ? runSpeed : walkSpeed;
    const float maxTurn = glm::radians(turnSpeed) * dt;
    float forward = 0;
    if (!cameraInput) {
        yaw += maxTurn * in.x;
        forward = in.y >= 0 ? in.y * gait : in.y * walkSpeed * 0.5f;
    } else if (float amount = std::min(1.0f, glm::length(in)); amount > 1e-4f) {
        float frame = 0;
        if (SceneObject* f = referenceFrame.get()) frame = YawOf(f->transform().rotation());
        // x comes first because 0 means forward: input (1, 0) asks for a quarter turn from the
        // frame's heading.
        float wanted = frame + std::atan2(in.x, in.y);
        yaw += std::clamp(WrapAngle(wanted - yaw), -maxTurn, maxTurn);
        forward = amount * gait;
    }
    const glm::vec3 desired = Heading(yaw) * forward;
    const glm::quat upright = glm::angleAxis(yaw, kUp);  // also undoes any tilt
    const bool turn = std::abs(glm::dot(upright, q)) < 1 - 1e-7f;

    // A kinematic body is placed, not pushed, so speed_ is the speed asked for rather than a
    // measured one.
    if (rb->isKinematic) {
        if (turn) rb->MoveRotation(upright);
        if (desired != glm::vec3(0.0f)) rb->MovePosition(t.position() + desired * dt);
        commanded_ = desired;
        speed_ = std::abs(forward);
        return;
    }

    const glm::vec3 v = rb->velocity();
    const glm::vec3 ground(v.x, 0, v.z);
    speed_ = glm::length(ground);
    // A body put to sleep (a landing) stays still until it is steered again.
    if (rb->IsSleeping() && desired == glm::vec3(0.0f) && !turn) {
        commanded_ = desired;
        return;
    }
    if (turn) rb->MoveRotation(upright);
    if (glm::length(rb->angularVelocity()) > 1e-4f) rb->SetAngularVelocity({0, 0, 0});

    // What the body does beyond what we asked for last step is an outside push:
    // keep it and let it fade. Friction and walls only take away from what we
    // asked for, so that part is dropped rather than fought against.
    glm::vec3 extra = ground - commanded_;
    if (float len = glm::length(commanded_); len > 1e-5f) {
        glm::vec3 dir = commanded_ / len;
        // With (0, 0, 4) asked for and (0, 0, 1) reached, the shortfall of 3 is removed; with (2,
        // 0, 4) reached, the sideways 2 stays.
        if (float along = glm::dot(extra, dir); along < 0) extra -= along * dir;
    }
    // The exponential makes the fade independent of the step length; the max keeps a negative
    // damping from making pushes grow.
    extra *= std::exp(-std::max(0.0f, momentumDamping) * dt);
    // On the first step after the input is released commanded_ is not yet zero, so the velocity is
    // still written and the body stops.
    bool resting =
        desired == glm::vec3(0.0f) && commanded_ == glm::vec3(0.0f) && glm::length(extra) < 1e-3f;
    commanded_ = desired;
    if (resting) return;  // leave a still body to the simulation, so it can sleep
    glm::vec3 next = desired + extra;
    // The vertical speed goes back unchanged, so falling and jumps are left to the simulation.
    rb->SetVelocity({next.x, v.y, next.z});
}

void AnimalController::Describe(TypeBuilder<AnimalController>& t) {
    t.Field("walkSpeed", &AnimalController::walkSpeed)
        .Field("runSpeed", &AnimalController::runSpeed)
        .Field("turnSpeed", &AnimalController::turnSpeed)
        .Field("momentumDamping", &AnimalController::momentumDamping)
        .Field("cameraInput", &AnimalController::cameraInput)
        .Field("referenceFrame", &AnimalController::referenceFrame)
        .Field("animator", &AnimalController::animator)
        .Field("LockMovement", &AnimalController::LockMovement)
        .Field("LockForwardMovement", &AnimalController::LockForwardMovement)
        .Field("LockHorizontalMovement", &AnimalController::LockHorizontalMovement);
}

}  // namespace dog
