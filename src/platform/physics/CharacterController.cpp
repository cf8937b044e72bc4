// Character controller: collide and slide with Bullet sweeps of the capsule.
//
// A move is taken in three parts: lift by stepOffset (when moving sideways from
// the ground), slide sideways along what is hit (at most four bends), then come
// down by the lift plus any fall, sliding down what is too steep to stand on and
// snapping to ground within two skin widths. Ground is what is hit from above
// with a normal within slopeLimit of up; steeper surfaces are walls, and their
// normal is flattened so a controller never climbs them. A lifted try that ends
// hanging on an edge above its start (a ledge higher than the step) is retried
// without the lift. Before moving, the capsule is pushed out of anything it
// overlaps (something moved into it, or it was placed inside).
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace dog {

using physics::ToBt;
using physics::ToGlm;

int CharacterController::Move(glm::vec3 displacement) {
    if (!live()) return kCollidedNone;
    return world().System<PhysicsWorld>().impl_->MoveController(*this, displacement);
}

bool CharacterController::SimpleMove(glm::vec3 speed) {
    if (!live()) return false;
    float dt = world().time().deltaTime();
    if (dt <= 0.0f) return isGrounded();
    float g = world().System<PhysicsWorld>().gravity().y;
    if (isGrounded()) fallSpeed_ = 0.0f;
    fallSpeed_ += g * dt;
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (isGrounded()) fallSpeed_ = 0.0f;
    return isGrounded();
}

ColliderShape CharacterController::localShape(glm::vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderKind::Capsule;
    s.axis = 1;
    s.center = center * scale;
    s.radius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    s.halfHeight = std::max(0.0f, 0.5f * height * std::abs(scale.y) - s.radius);
    return s;
}

ColliderShape CharacterController::worldShape() const {
    Transform& t = transform();
    ColliderShape s = localShape(t.lossyScale());
    s.center = t.position() + t.rotation() * s.center;
    return s;
}

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset);
}

namespace physics {

namespace {

// Solid things a controller can bump into: not itself, not its own object's
// colliders, not volumes, not pairs it ignores.
bool Blocks(const Impl& m, int self, const void* owner, const btCollisionObject* o) {
    int i = o->getUserIndex();
    if (i == self) return false;
    const HotEntry& e = m.hot[static_cast<std::size_t>(i)];
    return e.owner != owner && (e.flags & kSolid) && !(e.flags & kNoShape);
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl* m = nullptr;
    int self = -1;
    const void* owner = nullptr;
    const Collider* me = nullptr;
    btVector3 dir;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*m, self, owner,
                      static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;  // moving away from it, or along it
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = m->RecAt(r.m_hitCollisionObject->getUserIndex(), child);
        if (rec && m->Ignored(*me, *rec->collider)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        return r.m_hitFraction;
    }
};

struct PushOut : btCollisionWorld::ContactResultCallback {
    const Impl* m = nullptr;
    int self = -1;
    const void* owner = nullptr;
    const Collider* me = nullptr;
    const btCollisionObject* selfObject = nullptr;
    btVector3 push{0, 0, 0};
    float deepest = 0.0f;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*m, self, owner,
                      static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        bool selfFirst = w0->getCollisionObject() == selfObject;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* rec = m->RecAt(other->getUserIndex(), selfFirst ? index1 : index0);
        if (rec && m->Ignored(*me, *rec->collider)) return 0;
        // The normal points from the second object towards the first.
        push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        deepest = depth;
        return 0;
    }
};

}  // namespace

int Impl::MoveController(CharacterController& cc, glm::vec3 d) {
    SyncStructure();
    ColliderRec* r = cc.rec_;
    if (!r || r->entry < 0) return kCollidedNone;
    int self = r->entry;
    SyncEntry(self, false);  // teleports and field changes since the last step
    ColdEntry& c = cold[static_cast<std::size_t>(self)];
    const HotEntry& e = hot[static_cast<std::size_t>(self)];
    auto* capsule = static_cast<btConvexShape*>(c.shape.get());
    btCollisionObject& obj = *c.object;
    const void* owner = e.owner;

    Transform& t = cc.transform();
    glm::vec3 start = t.position();
    glm::quat rot = t.rotation();
    glm::vec3 offset = rot * r->shape.center;
    glm::vec3 pos = start + offset;  // capsule centre
    const glm::vec3 up(0, 1, 0);
    float cosLimit = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f))) - 1e-4f;

    auto place = [&](glm::vec3 p) {
        btTransform tr(btQuaternion::getIdentity(), ToBt(p));
        obj.setWorldTransform(tr);
        obj.setInterpolationWorldTransform(tr);
    };
    // Distance free along `move` (less the skin) and the normal of what stops it.
    auto sweep = [&](glm::vec3 p, glm::vec3 move, glm::vec3& normal) -> float {
        float len = glm::length(move);
        if (len < 1e-7f) return -1.0f;
        SweepCallback cb;
        cb.m = this;
        cb.self = self;
        cb.owner = owner;
        cb.me = &cc;
        cb.dir = ToBt(move / len);
        btTransform from(btQuaternion::getIdentity(), ToBt(p)),
            to(btQuaternion::getIdentity(), ToBt(p + move));
        dynamics.convexSweepTest(capsule, from, to, cb);
        if (!cb.hasHit()) return -1.0f;
        normal = glm::normalize(ToGlm(cb.normal));
        return cb.m_closestHitFraction * len;
    };

    // Out of overlaps first.
    for (int k = 0; k < 4; ++k) {
        place(pos);
        PushOut cb;
        cb.m = this;
        cb.self = self;
        cb.owner = owner;
        cb.me = &cc;
        cb.selfObject = &obj;
        cb.deepest = 1e-4f;
        dynamics.contactTest(&obj, cb);
        if (cb.deepest <= 1e-4f) break;
        pos += ToGlm(cb.push) + glm::normalize(ToGlm(cb.push)) * kSkin;
    }

    // One try at the move, lifted by `lift` for the sideways part.
    struct Result {
        glm::vec3 pos;
        int flags;
        bool landed;
    };
    const glm::vec3 side(d.x, 0.0f, d.z);
    auto attempt = [&](glm::vec3 p, float lift) {
        Result out{p, kCollidedNone, false};
        glm::vec3 n;
        float lifted = 0.0f;
        if (lift > 0.0f) {
            float free = sweep(p, up * lift, n);
            lifted = free < 0.0f ? lift : std::max(0.0f, free - kSkin);
            p += up * lifted;
        }
        if (d.y > 0.0f) {
            float free = sweep(p, up * d.y, n);
            if (free < 0.0f) {
                p += up * d.y;
            } else {
                p += up * std::max(0.0f, free - kSkin);
                out.flags |= kCollidedAbove;
            }
        }
        // Moves along `rest`, sliding along what it hits (at most four hits);
        // `hit` sees each normal, may bend it, and says whether to stop there.
        auto slide = [&](glm::vec3 rest, auto&& hit) {
            for (int k = 0; k < 4 && glm::length(rest) > 1e-6f; ++k) {
                float len = glm::length(rest);
                glm::vec3 dir = rest / len;
                float free = sweep(p, rest, n);
                if (free < 0.0f) {
                    p += rest;
                    return;
                }
                float go = std::max(0.0f, free - kSkin);
                p += dir * go;
                if (hit(n)) return;
                glm::vec3 left = dir * (len - go);
                rest = left - n * glm::dot(left, n);
            }
        };
        slide(side, [&](glm::vec3& hitNormal) {
            if (hitNormal.y < cosLimit) {
                out.flags |= kCollidedSides;
                glm::vec3 flat(hitNormal.x, 0.0f, hitNormal.z);
                if (glm::length(flat) > 1e-4f) hitNormal = glm::normalize(flat);
            }
            return false;
        });
        // Down: the lift back plus the fall, sliding down anything too steep to
        // stand on, then a snap to ground just under.
        slide(-up * (lifted + (d.y < 0.0f ? -d.y : 0.0f)), [&](glm::vec3& hitNormal) {
            if (hitNormal.y >= cosLimit) return out.landed = true;
            out.flags |= kCollidedSides;
            return false;
        });
        if (!out.landed) {
            float free = sweep(p, -up * (2.0f * kSkin), n);
            out.landed = free >= 0.0f && n.y >= cosLimit;
            if (out.landed) p -= up * std::max(0.0f, free - kSkin);
        }
        if (out.landed) out.flags |= kCollidedBelow;
        out.pos = p;
        return out;
    };

    // Steps are climbed only from the ground; a lifted try that ends hanging on
    // an edge (higher, with no ground under it) is a wall: try again unlifted.
    bool stepping = glm::length(side) > 1e-6f && cc.stepOffset > 0.0f && cc.isGrounded();
    Result res = attempt(pos, stepping ? cc.stepOffset : 0.0f);
    if (stepping && !res.landed && res.pos.y > pos.y + 1e-3f) res = attempt(pos, 0.0f);
    pos = res.pos;
    int flags = res.flags;

    place(pos);
    dynamics.updateSingleAabb(&obj);
    t.SetPosition(pos - offset);
    hot[static_cast<std::size_t>(self)].position = t.position();
    hot[static_cast<std::size_t>(self)].rotation = t.rotation();
    float dt = world.time().deltaTime();
    cc.velocity_ = dt > 0.0f ? (t.position() - start) / dt : glm::vec3(0.0f);
    cc.flags_ = flags;
    return flags;
}

}  // namespace physics

}  // namespace dog
