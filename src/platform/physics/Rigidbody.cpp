/*
 * Passes the component's calls on to the Bullet body that the physics world keeps for it. OnEnable
 * attaches the body, OnDisable and the destructor detach it, and rec_ gates the rest: without a
 * record the getters return the stored velocities, the setters only store, and forces, moves and
 * sleep calls do nothing. Velocity and force calls act on the Bullet body at once, while
 * MovePosition and MoveRotation leave a pending target in the record.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace dog {

using physics::ToBt;
using physics::ToGlm;

// Callers that have checked rec_ use the result unchecked, since a record implies a physics world;
// OnDisable has made no such check and tests for null.
physics::Impl* Rigidbody::impl() const {
    auto* p = world().FindSystem<PhysicsWorld>();
    return p ? p->impl_.get() : nullptr;
}

Rigidbody::~Rigidbody() {
    if (!rec_) return;
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->impl_->DetachBody(*this);
}

void Rigidbody::OnEnable() {
    world().System<PhysicsWorld>().impl_->AttachBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* m = impl()) m->DetachBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (!rec_) return velocity_;
    btRigidBody* b = impl()->BodyOf(*this);
    return b ? ToGlm(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    // Stored before the checks, so the value survives even when no simulated body can take it.
    velocity_ = v;
    if (!rec_ || isKinematic) return;
    if (btRigidBody* b = impl()->Awake(*this)) {
        // The factor works per axis: (3, 2, 0) with factor (1, 0, 1) sets (3, 0, 0), so a locked
        // axis stays still.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        b->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!rec_) return angularVelocity_;
    btRigidBody* b = impl()->BodyOf(*this);
    return b ? ToGlm(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    if (!rec_ || isKinematic) return;
    if (btRigidBody* b = impl()->Awake(*this)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!rec_ || isKinematic) return;
    btRigidBody* b = impl()->Awake(*this);
    // Inverse mass 0 means immovable in Bullet, and would divide by zero below.
    if (!b || b->getInvMass() == 0) return;
    float m = 1.0f / b->getInvMass();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division: 3 m/s² on 2 kg is applied as 6 N.
            // VelocityChange does the same with an impulse.
            b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(force * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    if (!rec_) return;
    // Position and rotation have separate flags, so either can be pending alone; a repeated call
    // replaces the earlier target.
    rec_->movePending = true;
    impl()->Unwatch(*rec_);
    rec_->movePosition = position;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (!rec_) return;
    rec_->rotatePending = true;
    impl()->Unwatch(*rec_);
    rec_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::Sleep() {
    if (!rec_ || isKinematic) return;
    if (btRigidBody* b = impl()->Awake(*this)) {
        // Motion and forces are cleared so that the body does not resume its old movement when
        // woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->clearForces();
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (!rec_ || isKinematic) return;
    if (btRigidBody* b = impl()->Awake(*this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!rec_ || isKinematic) return false;
    btRigidBody* b = impl()->BodyOf(*this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    // The velocities are properties rather than fields so that writes go through the setters and
    // reach the Bullet body.
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .Op("Sleep", &Rigidbody::Sleep)
        .Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace dog
