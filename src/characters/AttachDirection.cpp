#include "characters/AttachDirection.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "front_end/GameData.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dog {

namespace {

// The body that came in: its rigid body's object, else the collider's own.
SceneObject& BodyObject(Collider& c) {
    if (Rigidbody* rb = c.attachedRigidbody()) return rb->object();
    return c.object();
}

// Volume events reach every component of the object, also for contacts of its
// other colliders (the dog's capsule); only the sphere volume counts here.
bool TouchesSphere(const SphereCollider& sphere, const Collider& other) {
    ColliderShape s = sphere.worldShape();
    Bounds b = other.bounds();
    glm::vec3 nearest = glm::clamp(s.center, b.min, b.max);
    return glm::distance(nearest, s.center) <= s.radius + 1e-3f;
}

}  // namespace

void AttachDirection::OnVolumeEnter(Collider& other) {
    auto* sphere = GetComponent<SphereCollider>();
    if (!sphere || !sphere->live() || !TouchesSphere(*sphere, other)) return;
    SceneObject& body = BodyObject(other);
    if (!body.CompareTag("Enemy") && !other.object().CompareTag("Enemy")) return;
    if (GameData::GetCurrentLevel(world().store()) != 1) return;
    StartSequence(RotateTowardsTarget(body.transform().position()));
    Invoke("HideCollider", kHideDelay);
}

// One step, not a tracking turn: a factor of 1 or more is the whole turn.
Sequence AttachDirection::RotateTowardsTarget(glm::vec3 target) {
    Transform& t = transform();
    glm::vec3 own = t.position();
    glm::vec3 dir(target.x - own.x, 0, target.z - own.z);
    if (glm::length(dir) > 1e-5f) {
        float k = std::clamp(rotationSpeed * world().time().deltaTime(), 0.0f, 1.0f);
        t.SetRotation(glm::slerp(t.rotation(), LookRotation(dir), k));
    }
    co_await NextFrame();
}

void AttachDirection::HideCollider() {
    if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);
}

void AttachDirection::Describe(TypeBuilder<AttachDirection>& t) {
    t.Field("rotationSpeed", &AttachDirection::rotationSpeed)
        .Op("HideCollider", &AttachDirection::HideCollider);
}

}  // namespace dog
