/*
 * Walks an object back and forth along a list of points, a little per tick. OnFirstRun arms the
 * walk; afterwards OnFrame or OnPhysicsStep, depending on the object's rigid body, calls Step with
 * the elapsed time. Step turns, picks the next point once the current one is reached, and gives
 * the new pose to Place. The index, direction flag and target carry over between steps and have to
 * change together.
 */
#include "characters/BucherAI.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

namespace dog {

namespace {
void Place(Transform& t, Rigidbody* body, glm::quat rotation, glm::vec3 position) {
    if (body) {
        body->MoveRotation(rotation);
        body->MovePosition(position);
        return;
    }
    t.SetRotation(rotation);
    t.SetPosition(position);
}
}  // namespace

void BucherAI::OnFirstRun() {
    animator = GetComponent<Animator>();
    // With no points isMoving_ stays false, so Step returns before its modulo by the number of
    // points.
    if (movePoints.empty()) return;
    currentPointIndex_ = 0;
    target = movePoints[0];
    isMoving_ = true;
    if (Animator* a = animator.get()) a->SetBool("IsMoving", true);
}

// Asked afresh on each tick, so a change to the body also changes which callback does the walking.
Rigidbody* BucherAI::KinematicBody() {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body && body->live() && body->isKinematic ? body : nullptr;
}

void BucherAI::OnFrame() {
    if (!KinematicBody()) Step(world().time().deltaTime(), nullptr);
}

// A body moved by its transform would jump through whatever stands in its way.
void BucherAI::OnPhysicsStep() {
    if (Rigidbody* body = KinematicBody()) Step(world().time().deltaTime(), body);
}

void BucherAI::Step(float dt, Rigidbody* body) {
    if (!isMoving_) return;
    SceneObject* point = target.get();
    if (!point) {
        ContentError("point", fmt::format("BucherAI on '{}': point {} of his beat is gone; he "
                                          "stops there",
                                          object().Path(), currentPointIndex_));
        return;
    }
    Transform& t = transform();
    glm::quat turned = t.rotation();
    glm::vec3 goal = point->transform().position();
    glm::vec3 to = goal - t.position();
    if (glm::length(to) > 1e-5f) {
        // At 5 per second and a 0.02 s step, k is 0.1, a tenth of the remaining turn. The clamp
        // keeps a long step from overshooting.
        float k = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
        turned = glm::slerp(turned, LookRotation(glm::normalize(to)), k);
    }
    if (glm::length(to) < kReachDistance) {
        const int n = static_cast<int>(movePoints.size());
        currentPointIndex_ =
            isMovingForward_ ? (currentPointIndex_ + 1) % n : (currentPointIndex_ + n - 1) % n;
        target = movePoints[static_cast<std::size_t>(currentPointIndex_)];
        // Flipping at the ends keeps the modulo from wrapping: three points give 0, 1, 2, 1, 0. A
        // single point stays at 0.
        if (currentPointIndex_ == n - 1)
            isMovingForward_ = false;
        else if (currentPointIndex_ == 0)
            isMovingForward_ = true;
        point = target.get();
        // The index has already advanced, so the next step reports this missing point.
        if (!point) return Place(t, body, turned, t.position());
        goal = point->transform().position();
        to = goal - t.position();
    }
    float step = moveSpeed * dt;
    float left = glm::length(to);
    // A step that would pass the point ends on it: with 0.15 m left, 3 m/s over 0.1 s would be 0.3
    // m.
    Place(t, body, turned, left <= step || left < 1e-6f ? goal : t.position() + to / left * step);
}

void BucherAI::PlayWalkSound() {
    if (walkSound.empty()) return;
    world().System<AudioSystem>().PlayClipAtPoint(walkSound, transform().position());
}

void BucherAI::Describe(TypeBuilder<BucherAI>& t) {
    t.Field("movePoints", &BucherAI::movePoints)
        .Field("moveSpeed", &BucherAI::moveSpeed)
        .Field("rotationSpeed", &BucherAI::rotationSpeed)
        .Field("walkSound", &BucherAI::walkSound)
        .Op("PlayWalkSound", &BucherAI::PlayWalkSound);
}

}  // namespace dog
