/*
 * Turns collider fields into scaled shapes and ties each collider's lifetime to the physics world.
 * A subclass's localShape applies the object's scale, worldShape adds position and rotation, and
 * bounds works from that result. Enabling attaches a record through rec_ and disabling detaches
 * it; destruction also drops the ignore pairs, which outlive a disable.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace dog {

namespace {
// Colliders are also made on the scene-loading thread.
std::atomic<std::uint32_t> nextColliderId{1};

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
}  // namespace

float ColliderShape::DistanceTo(glm::vec3 p) const {
    // The inverse rotation brings the point into the shape's own axes, so each case can ignore
    // orientation.
    glm::vec3 local = glm::inverse(rotation) * (p - center);
    switch (kind) {
        case ColliderKind::Box: {
            glm::vec3 q = glm::abs(local) - halfExtents;
            float outside = glm::length(glm::max(q, glm::vec3(0.0f)));
            // Zero unless the point is inside, where it is minus the depth to the nearest face.
            // With half extents of 1, local (3,0,0) gives 2 + 0 and (0.5,0,0) gives 0 - 0.5.
            float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
            return outside + inside;
        }
        case ColliderKind::Sphere:
            return glm::length(local) - radius;
        case ColliderKind::Capsule: {
            glm::vec3 onAxis(0.0f);
            onAxis[axis] = std::clamp(local[axis], -halfHeight, halfHeight);
            return glm::length(local - onAxis) - radius;
        }
    }
    return 0.0f;
}

// Relaxed order is enough: the id must only be unique, and no other data is published through it.
Collider::Collider() : id_(nextColliderId.fetch_add(1, std::memory_order_relaxed)) {}

// Only colliders that went live on the main thread are known to the physics world.
Collider::~Collider() {
    // A disabled collider has no rec_ but may still be named in ignore pairs, which hold its
    // pointer.
    if (!rec_ && ignorePairs_ == 0) return;
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->impl_->Forget(*this);
}

void Collider::OnEnable() {
    world().System<PhysicsWorld>().impl_->Attach(*this);
}

void Collider::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->impl_->Detach(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A pending record has no body resolved yet, so the hierarchy is walked instead.
    if (rec_ && !rec_->pending) return rec_->body ? rec_->body->body : nullptr;
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->live()) return rb;
    return nullptr;
}

ColliderShape Collider::worldShape() const {
    Transform& t = transform();
    ColliderShape s = localShape(t.lossyScale());
    glm::quat q = t.rotation();
    s.center = t.position() + q * s.center;
    s.rotation = q * s.rotation;
    return s;
}

Bounds Collider::bounds() const {
    ColliderShape s = worldShape();
    glm::mat3 r = glm::mat3_cast(s.rotation);
    // Absolute axes give the furthest reach of a turned box: half extents (2,1,1) turned 45
    // degrees about z reach about 2.12 along x.
    glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    glm::vec3 e(0.0f);
    switch (s.kind) {
        case ColliderKind::Box:
            e = a * s.halfExtents;
            break;
        case ColliderKind::Sphere:
            e = glm::vec3(s.radius);
            break;
        case ColliderKind::Capsule: {
            glm::vec3 axis(0.0f);
            axis[s.axis] = s.halfHeight;
            // Only the axis segment is rotated; the caps are round, so the radius is added equally
            // on each side.
            e = a * axis + glm::vec3(s.radius);
            break;
        }
    }
    return {s.center - e, s.center + e};
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

ColliderShape BoxCollider::localShape(glm::vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.center = center * scale;
    // The absolute value keeps half extents positive under a mirrored scale.
    s.halfExtents = glm::abs(size * scale) * 0.5f;
    return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::size);
}

ColliderShape SphereCollider::localShape(glm::vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderKind::Sphere;
    s.center = center * scale;
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 at (1,2,-3) becomes 1.5.
    s.radius = std::abs(radius) * std::max(std::abs(scale.x), MaxAbs(scale.y, scale.z));
    return s;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius);
}

ColliderShape CapsuleCollider::localShape(glm::vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderKind::Capsule;
    s.axis = direction >= 0 && direction <= 2 ? direction : 1;
    s.center = center * scale;
    float along = std::abs(scale[s.axis]);
    // The modulo wraps to the two axes across the capsule: for z (2) they are 0 and 1.
    float across = MaxAbs(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
    s.radius = std::abs(radius) * across;
    // Height includes the caps: height 2 and radius 0.5 leave 0.5. A height under the diameter
    // clamps to 0, a sphere.
    s.halfHeight = std::max(0.0f, 0.5f * height * along - s.radius);
    return s;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace dog
