// The physics world: records of enabled colliders and bodies, the Bullet
// objects built from them, the per-step sync, the step itself and volume events.
//
// Index: PhysicsWorld (public face) · pair filter and near callback · records
// (attach / detach) · placement (which entry a collider goes into) · entries ·
// bodies · per-step sync · write-back · volume events · registration.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>

#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/PhysicsInternal.h"

namespace dog {

using namespace physics;

// ------------------------------------------------------------ public face --

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(ToBt(g));  // skips bodies that do not use gravity
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                           RaycastHit& out, bool hitTriggers) {
    auto hits = impl_->Ray(origin, direction, maxDistance, layerMask, hitTriggers, false);
    if (hits.empty()) return false;
    out = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    return impl_->Ray(origin, direction, maxDistance, layerMask, hitTriggers, true);
}

bool PhysicsWorld::Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& out, int layerMask,
                            bool hitTriggers) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= 0.0f) return false;
    return Raycast(from, d / len, len, layerMask, out, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, int layerMask,
                                                   bool hitTriggers) {
    return impl_->Overlap(center, radius, layerMask, hitTriggers, nullptr);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(
    glm::vec3 center, float radius, const std::function<bool(const SceneObject&)>& keep,
    int layerMask, bool hitTriggers) {
    return impl_->Overlap(center, radius, layerMask, hitTriggers, keep ? &keep : nullptr);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    Impl& m = *impl_;
    m.volumesDirty = true;
    std::uint64_t key = PairKey(a.id_, b.id_);
    if (ignore) {
        if (!m.ignores.emplace(key, std::make_pair(&a, &b)).second) return;
        a.ignorePairs_++;
        b.ignorePairs_++;
        for (Collider* c : {&a, &b})
            if (c->rec_ && c->rec_->entry >= 0)
                m.hot[static_cast<std::size_t>(c->rec_->entry)].flags |= kIgnores;
    } else if (m.ignores.erase(key)) {
        a.ignorePairs_--;
        b.ignorePairs_--;
    }
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return impl_->Ignored(a, b);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncStructure();
    impl_->SyncPoses(false);
    impl_->FindPairs();
    impl_->dynamics.updateAabbs();
    impl_->aabbsStale = false;
}

void PhysicsWorld::Simulate(float fixedStep) {
    impl_->Simulate(fixedStep);
}

namespace physics {

// ----------------------------------------------- pair filter, near callback --

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return impl->Pairs(impl->hot[static_cast<std::size_t>(a->getUserIndex())],
                       impl->hot[static_cast<std::size_t>(b->getUserIndex())]);
}

// Which entries Bullet pairs at all: solid contacts need a dynamic body,
// volume events a trigger and something that moves.
bool Impl::Pairs(const HotEntry& a, const HotEntry& b) const {
    if (a.owner == b.owner) return false;
    if (a.flags & b.flags & kParked) return false;  // neither moves: nothing to find
    std::uint16_t f = a.flags | b.flags;
    if (f & kNoShape) return false;
    bool contact = ((a.flags & kDynamic) && (b.flags & kSolid)) ||
                   ((b.flags & kDynamic) && (a.flags & kSolid));
    bool volume = (f & kTrigger) && (f & kMoves);
    return contact || volume;
}

namespace {

// Volume pairs get no contacts from Bullet: their shapes are tested by
// UpdateVolumes, which needs only the pair. Ignore pairs are between
// colliders, and a body's colliders share one Bullet object, so they are
// applied to the contact points after the narrowphase.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    Impl& m = *static_cast<Dispatcher&>(d).impl;
    // Pairs come in the order of the cache's array, and each proxy and
    // object is a cache miss of its own: the proxies of the pair eight on
    // are fetched now, and for the pair four on, whose proxies have come in
    // by then, the objects a volume test reads when its bounds meet.
    {
        btBroadphasePairArray& all = m.pairs.getOverlappingPairArray();
        auto here = reinterpret_cast<std::uintptr_t>(&pair);
        auto first = all.size() > 0 ? reinterpret_cast<std::uintptr_t>(&all[0]) : here + 1;
        auto end = first + static_cast<std::uintptr_t>(all.size()) * sizeof(btBroadphasePair);
        std::uintptr_t ahead = here + 8 * sizeof(btBroadphasePair);
        std::uintptr_t near = here + 4 * sizeof(btBroadphasePair);
        if (here >= first && ahead < end) {
            const btBroadphasePair& next = *reinterpret_cast<const btBroadphasePair*>(ahead);
            __builtin_prefetch(next.m_pProxy0);
            __builtin_prefetch(reinterpret_cast<const char*>(next.m_pProxy0) + 48);
            __builtin_prefetch(next.m_pProxy1);
            __builtin_prefetch(reinterpret_cast<const char*>(next.m_pProxy1) + 48);
        }
        if (here >= first && near < end) {
            const btBroadphasePair& next = *reinterpret_cast<const btBroadphasePair*>(near);
            const btBroadphaseProxy* q0 = next.m_pProxy0;
            const btBroadphaseProxy* q1 = next.m_pProxy1;
            if (((q0->m_collisionFilterGroup | q1->m_collisionFilterGroup) & kVolumeGroup) &&
                TestAabbAgainstAabb2(q0->m_aabbMin, q0->m_aabbMax, q1->m_aabbMin, q1->m_aabbMax))
                for (const void* o : {q0->m_clientObject, q1->m_clientObject})
                    for (std::size_t at = 0; at < 320; at += 64)
                        __builtin_prefetch(static_cast<const char*>(o) + at);
        }
    }
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    // A volume says so in its proxy, so most volume pairs (bounds apart)
    // are done with before either object is read.
    if ((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kVolumeGroup) {
        // Bounds apart by more than the touch slop: nothing can touch.
        const btVector3 slop(kTouchSlop, kTouchSlop, kTouchSlop);
        if (!TestAabbAgainstAabb2(p0->m_aabbMin - slop, p0->m_aabbMax + slop, p1->m_aabbMin,
                                  p1->m_aabbMax)) {
            // Touching when last seen (the bounds came apart in this step): worked out again.
            if (!m.volumesAwake && !m.volumesDirty && (a->isActive() || b->isActive()))
                m.volumesAwake = true;
            return;
        }
        int ia = a->getUserIndex(), ib = b->getUserIndex();
        Impl::Settle(*pair.m_pProxy0);
        Impl::Settle(*pair.m_pProxy1);
        int touch = ObjectsTouch(*a, *b, kTouchSlop);
        if (touch > 0)
            m.volumePairs.emplace_back(ia, ib);
        else if (touch < 0)
            m.compoundPairs.emplace_back(ia, ib);
        // Asleep or still on both sides, the pair touches as it did, unless
        // a body just taken back in needs its volume pairs worked out once.
        if (a->isActive() || b->isActive() ||
            (!m.fresh.empty() && ((m.hot[static_cast<std::size_t>(ia)].flags |
                                   m.hot[static_cast<std::size_t>(ib)].flags) &
                                  kFresh)))
            m.volumesAwake = true;
        return;
    }
    // Asleep or static on both sides (most pairs of a town at rest): Bullet
    // does nothing with the pair and its contacts stay as they were.
    if (!a->isActive() && !b->isActive()) return;
    Impl::Settle(*pair.m_pProxy0);
    Impl::Settle(*pair.m_pProxy1);
    std::uint16_t fa = m.hot[static_cast<std::size_t>(a->getUserIndex())].flags;
    std::uint16_t fb = m.hot[static_cast<std::size_t>(b->getUserIndex())].flags;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    if (m.ignores.empty() || !pair.m_algorithm || !(fa & kIgnores) || !(fb & kIgnores)) return;
    btManifoldArray& manifolds = m.manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int k = 0; k < manifolds.size(); ++k) {
        btPersistentManifold* man = manifolds[k];
        int e0 = man->getBody0()->getUserIndex(), e1 = man->getBody1()->getUserIndex();
        for (int j = man->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            ColliderRec* r0 = m.RecAt(e0, pt.m_index0);
            ColliderRec* r1 = m.RecAt(e1, pt.m_index1);
            if (r0 && r1 && m.Ignored(*r0->collider, *r1->collider)) man->removeContactPoint(j);
        }
    }
}

}  // namespace

// ------------------------------------------------------ pair cache, world --

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() > before) {
        partners_[a].push_back(b);
        partners_[b].push_back(a);
        // Something awake came near a parked body: it goes back into
        // Bullet's lists now, so this step's islands see it.
        for (btBroadphaseProxy* p : {a, b}) {
            int i = static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex();
            const HotEntry& e = impl->hot[static_cast<std::size_t>(i)];
            if (e.kind == EntryKind::Body && (e.flags & kParked)) impl->Unpark(i);
        }
        // A solid mover set aside goes back into Bullet's lists beside a
        // simulated body: the step makes their contacts.
        int ia = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
        int ib = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
        const HotEntry& ea = impl->hot[static_cast<std::size_t>(ia)];
        const HotEntry& eb = impl->hot[static_cast<std::size_t>(ib)];
        auto simulated = [](const HotEntry& e) {
            return e.kind == EntryKind::Body && (e.flags & kDynamic);
        };
        if ((ea.flags & kAside) && (ea.flags & kSolid) && simulated(eb)) impl->StepIn(ia);
        if ((eb.flags & kAside) && (eb.flags & kSolid) && simulated(ea)) impl->StepIn(ib);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                       btDispatcher* dispatcher) {
    int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() < before) {
        Unlink(a, b);
        Unlink(b, a);
    }
    return info;
}

void PairCache::Unlink(const btBroadphaseProxy* from, const btBroadphaseProxy* to) {
    auto it = partners_.find(from);
    if (it == partners_.end()) return;
    auto& list = it->second;
    if (auto at = std::find(list.begin(), list.end(), to); at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty()) partners_.erase(it);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return;
    std::vector<btBroadphaseProxy*> others = std::move(it->second);
    partners_.erase(it);
    for (btBroadphaseProxy* other : others) {
        Unlink(other, proxy);
        btHashedOverlappingPairCache::removeOverlappingPair(proxy, other, dispatcher);
    }
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return;
    for (btBroadphaseProxy* other : it->second)
        if (btBroadphasePair* pair = findPair(proxy, other))
            cleanOverlappingPair(*pair, dispatcher);
}

namespace {
// Removes a[i] in constant time by moving the last entry into its place; each
// entry keeps its own index through `setIndex`, -1 once out.
template <class T>
void SwapRemove(btAlignedObjectArray<T*>& a, int i, void (btCollisionObject::*setIndex)(int)) {
    T* gone = a[i];
    int last = a.size() - 1;
    if (i != last) {
        a.swap(i, last);
        (a[i]->*setIndex)(i);
    }
    a.pop_back();
    (gone->*setIndex)(-1);
}
}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Bullet made and owns its own; it frees ours the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager();
}

// What Bullet's does (tags for simulated objects, then a union of every
// pair whose two objects both join islands), with volume pairs skipped first.
void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher*) {
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    btOverlappingPairCache* cache = world->getPairCache();
    const int n = cache->getNumOverlappingPairs();
    if (n == 0) return;
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int k = 0; k < n; ++k) {
        const btBroadphaseProxy* p0 = pairs[k].m_pProxy0;
        const btBroadphaseProxy* p1 = pairs[k].m_pProxy1;
        if ((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kVolumeGroup) continue;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a && a->mergesSimulationIslands() && b && b->mergesSimulationIslands())
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex2(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    int i = body->getUserIndex2();
    if (i < 0 || i >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[i] != body) {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    // The same swap with the last one that Bullet's own removal makes.
    SwapRemove(m_nonStaticRigidBodies, i, &btCollisionObject::setUserIndex2);
    btCollisionWorld::removeCollisionObject(body);
}

void DynamicsWorld::Withdraw(btCollisionObject* o) {
    int i = o->getWorldArrayIndex();
    int last = m_collisionObjects.size() - 1;
    if (i < 0 || i > last || m_collisionObjects[i] != o) return;
    SwapRemove(m_collisionObjects, i, &btCollisionObject::setWorldArrayIndex);
    btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return;
    int k = body->getUserIndex2();
    int end = m_nonStaticRigidBodies.size() - 1;
    if (k < 0 || k > end || m_nonStaticRigidBodies[k] != body) return;
    SwapRemove(m_nonStaticRigidBodies, k, &btCollisionObject::setUserIndex2);
}

void DynamicsWorld::Restore(btCollisionObject* o) {
    if (o->getWorldArrayIndex() >= 0) return;
    o->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(o);
    btRigidBody* body = btRigidBody::upcast(o);
    if (!body || body->isStaticObject()) return;
    body->setUserIndex2(m_nonStaticRigidBodies.size());
    m_nonStaticRigidBodies.push_back(body);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
            impl->SaveKinematic(*body, timeStep);
    }
    impl->SaveAside(timeStep);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

namespace {

// Unity-style drag (v *= 1 / (1 + drag dt) each step) as Bullet's damping
// (v *= (1 - d)^dt), for the fixed step.
float Damping(float drag) {
    if (drag <= 0.0f) return 0.0f;
    double dt = Time::kFixedStep;
    double keep = std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

BodyParams ParamsOf(const Rigidbody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints};
}

btVector3 Factors(int constraints, int firstBit) {
    return {(constraints & (firstBit << 0)) ? 0.0f : 1.0f,
            (constraints & (firstBit << 1)) ? 0.0f : 1.0f,
            (constraints & (firstBit << 2)) ? 0.0f : 1.0f};
}

// The pose of `o` in the frame of its ancestor `body` (rotation and position,
// the body's scale applied), from local transforms only: it stays exactly the
// same while the body moves, so a change means the child itself moved.
void RelativePose(const SceneObject& o, const SceneObject& body, glm::vec3& pos, glm::quat& rot) {
    pos = glm::vec3(0.0f);
    rot = glm::quat(1, 0, 0, 0);
    for (const SceneObject* x = &o; x && x != &body; x = x->parent()) {
        const Transform& t = x->transform();
        pos = t.localPosition + t.localRotation * (t.localScale * pos);
        rot = t.localRotation * rot;
    }
    pos *= body.transform().lossyScale();
}

float ShapeVolume(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderKind::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderKind::Sphere:
            return 4.18879f * s.radius * s.radius * s.radius;
        case ColliderKind::Capsule:
            return 4.18879f * s.radius * s.radius * s.radius +
                   6.28319f * s.radius * s.radius * s.halfHeight;
    }
    return 0.0f;
}

}  // namespace

Impl::Impl(World& w)
    : world(w), dispatcher(&config, this), dynamics(&dispatcher, &broadphase, &solver, &config) {
    filter.impl = this;
    pairs.impl = this;
    dynamics.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    dynamics.setGravity(ToBt(gravity));
    // Sleeping statics are refreshed by hand when code moves them.
    dynamics.setForceUpdateAllAabbs(false);
}

Impl::~Impl() {
    // Components may outlive this only during world teardown; forget them.
    for (auto& r : colliders) r->collider->rec_ = nullptr;
    for (auto& b : bodies) b->body->rec_ = nullptr;
    for (int i = static_cast<int>(hot.size()) - 1; i >= 0; --i) RemoveFromWorld(i);
}

// ----------------------------------------------------------------- records --

void Impl::Attach(Collider& c) {
    if (c.rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->index = colliders.size();
    rec->pending = true;
    c.rec_ = rec.get();
    toPlace.push_back(rec.get());
    colliders.push_back(std::move(rec));
    structureDirty = true;
}

void Impl::Detach(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    if (r->pending)
        std::erase(toPlace, r);
    else
        Unplace(*r);
    std::erase(replace, r);
    PurgeTouches(c);
    c.rec_ = nullptr;
    std::size_t i = r->index;
    if (i + 1 != colliders.size()) {
        colliders[i] = std::move(colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
}

void Impl::Forget(Collider& c) {
    Detach(c);
    if (c.ignorePairs_ == 0) return;
    for (auto it = ignores.begin(); it != ignores.end();) {
        auto [a, b] = it->second;
        if (a == &c || b == &c) {
            (a == &c ? b : a)->ignorePairs_--;
            it = ignores.erase(it);
        } else {
            ++it;
        }
    }
    c.ignorePairs_ = 0;
}

void Impl::AttachBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->body = &rb;
    rec->index = bodies.size();
    rec->pending = true;
    rb.rec_ = rec.get();
    bodiesToPlace.push_back(rec.get());
    bodies.push_back(std::move(rec));
    structureDirty = reresolve = true;
}

void Impl::DetachBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    if (b->pending) {
        std::erase(bodiesToPlace, b);
    } else {
        // Its colliders become static (or join a body further up) at the next sync.
        auto followers = b->attached;
        for (ColliderRec* r : followers) {
            Unplace(*r);
            r->pending = true;
            toPlace.push_back(r);
        }
        RemoveEntry(b->entry);
        structureDirty = true;
    }
    rb.rec_ = nullptr;
    rb.velocity_ = glm::vec3(0.0f);
    rb.angularVelocity_ = glm::vec3(0.0f);
    std::size_t i = b->index;
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
}

// Most colliders touch nothing, so taking one out costs nothing here.
void Impl::PurgeTouches(const Collider& c) {
    if (!c.rec_ || c.rec_->touches == 0) return;
    std::erase_if(touching, [&](const Touch& t) {
        if (t.a != &c && t.b != &c) return false;
        Collider* other = t.a == &c ? t.b : t.a;
        if (other->rec_) other->rec_->touches--;
        return true;
    });
    c.rec_->touches = 0;
}

// --------------------------------------------------------------- placement --

BodyRec* Impl::NearestBody(SceneObject& obj) {
    for (SceneObject* o = &obj; o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

void Impl::SyncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    auto newBodies = std::move(bodiesToPlace);
    bodiesToPlace.clear();
    for (BodyRec* b : newBodies) PlaceBody(*b);
    if (reresolve) {
        // Only colliders at or under a new body can come to belong to it.
        reresolve = false;
        for (BodyRec* b : newBodies)
            for (Collider* c : b->body->object().GetComponentsInChildren<Collider>(true)) {
                ColliderRec* r = c->rec_;
                if (!r || r->pending || dynamic_cast<CharacterController*>(c)) continue;
                if (NearestBody(c->object()) == r->body) continue;
                Unplace(*r);
                r->pending = true;
                toPlace.push_back(r);
            }
    }
    auto placing = std::move(toPlace);
    toPlace.clear();
    for (ColliderRec* r : placing) Place(*r);
    for (auto& b : bodies)
        if (b->rebuild && b->entry >= 0) RebuildBody(*b);
}

void Impl::Place(ColliderRec& r) {
    r.pending = false;
    Collider& c = *r.collider;
    SceneObject& obj = c.object();
    r.shape = c.localShape(obj.transform().lossyScale());
    CheckContent(r);
    if (dynamic_cast<CharacterController*>(&c)) {
        r.trigger = false;
        r.body = nullptr;
        BuildStandalone(r, EntryKind::Controller, kSolid | kMoves, &obj);
        return;
    }
    r.trigger = c.isTrigger;
    r.body = NearestBody(obj);
    if (r.body) {
        r.body->attached.push_back(&r);
        Unwatch(*r.body);
    }
    if (r.trigger) {
        BuildStandalone(r, EntryKind::Trigger, r.body ? kTrigger | kMoves : kTrigger,
                        r.body ? static_cast<const void*>(r.body) : &obj);
    } else if (r.body) {
        r.entry = r.body->entry;  // a member: joins at the body's rebuild
        r.body->rebuild = true;
    } else {
        BuildStandalone(r, EntryKind::Static, kSolid, &obj);
    }
}

void Impl::Unplace(ColliderRec& r) {
    if (r.body) {
        std::erase(r.body->attached, &r);
        Unwatch(*r.body);
    }
    if (r.entry >= 0) {
        ColdEntry& c = cold[static_cast<std::size_t>(r.entry)];
        if (c.single == &r) {
            RemoveEntry(r.entry);
        } else {
            for (auto*& m : c.members)
                if (m == &r) m = nullptr;
            KeepOne(r.entry);
            if (c.body) c.body->rebuild = true;
            structureDirty = true;
        }
    }
    r.entry = r.child = -1;
    r.body = nullptr;
}

// Bad content is reported when a collider is placed, once per placement.
void Impl::CheckContent(const ColliderRec& r) const {
    const Collider& c = *r.collider;
    const char* tooSmall = "is not positive; it is clamped to 0.1 mm and barely collides";
    if (auto* b = dynamic_cast<const BoxCollider*>(&c);
        b && glm::any(glm::lessThanEqual(b->size, glm::vec3(0.0f)))) {
        world.console().Logf("physics: '{}': BoxCollider size {}", c.object().Path(), tooSmall);
    } else if (auto* s = dynamic_cast<const SphereCollider*>(&c); s && s->radius <= 0.0f) {
        world.console().Logf("physics: '{}': SphereCollider radius {}", c.object().Path(),
                             tooSmall);
    } else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        if (k->radius <= 0.0f)
            world.console().Logf("physics: '{}': CapsuleCollider radius {}", c.object().Path(),
                                 tooSmall);
        if (k->direction < 0 || k->direction > 2)
            world.console().Logf(
                "physics: '{}': CapsuleCollider direction {} is not 0, 1 or 2 (x, y, z); it lies "
                "along y",
                c.object().Path(), k->direction);
    } else if (auto* cc = dynamic_cast<const CharacterController*>(&c); cc && cc->radius <= 0.0f) {
        world.console().Logf("physics: '{}': CharacterController radius {}", c.object().Path(),
                             tooSmall);
    }
}

// ----------------------------------------------------------------- entries --

int Impl::AddEntry(EntryKind kind, SceneObject* source, const void* owner, std::uint16_t flags) {
    HotEntry e;
    e.source = source;
    e.owner = owner;
    e.kind = kind;
    e.flags = flags;
    e.position = source->transform().position();
    e.rotation = source->transform().rotation();
    hot.push_back(e);
    cold.emplace_back();
    return static_cast<int>(hot.size()) - 1;
}

void Impl::AddToWorld(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    btCollisionObject* o = cold[static_cast<std::size_t>(i)].object.get();
    e.object = o;
    o->setUserIndex(i);
    volumesDirty = true;
    if (e.kind == EntryKind::Body) {
        dynamics.addRigidBody(static_cast<btRigidBody*>(o), 1, -1);
        e.proxy = o->getBroadphaseHandle();
        if (o->isKinematicObject() && !NearSimulated(*o)) StepAside(i);
        return;
    }
    // Static colliders and volumes never step: only their proxy is kept.
    bool still =
        e.kind == EntryKind::Static || (e.kind == EntryKind::Trigger && !(e.flags & kMoves));
    if (still) e.flags |= kParked;
    dynamics.addCollisionObject(o, e.kind == EntryKind::Trigger ? 1 | kVolumeGroup : 1, -1);
    e.proxy = o->getBroadphaseHandle();
    if (still)
        dynamics.Withdraw(o);
    else if (o->isKinematicObject() && !NearSimulated(*o))
        StepAside(i);
}

void Impl::RemoveFromWorld(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    btCollisionObject* o = cold[static_cast<std::size_t>(i)].object.get();
    if (!o || !o->getBroadphaseHandle()) return;
    Settle(i);
    e.proxy = nullptr;
    volumesDirty = true;
    if (e.flags & (kParked | kAside)) {
        // Not in Bullet's lists: what removeCollisionObject does besides.
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        pairs.cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        o->setBroadphaseHandle(nullptr);
        if (e.kind == EntryKind::Body && (e.flags & (kParked | kRefind))) parkedBodies--;
        e.flags &= static_cast<std::uint16_t>(~(kParked | kRefind | kFresh | kAside));
        return;
    }
    if (e.kind == EntryKind::Body && (e.flags & kRefind)) parkedBodies--;
    e.flags &= static_cast<std::uint16_t>(~(kRefind | kFresh));
    if (e.kind == EntryKind::Body)
        dynamics.removeRigidBody(static_cast<btRigidBody*>(o));
    else
        dynamics.removeCollisionObject(o);
}

void Impl::RemoveEntry(int i) {
    RemoveFromWorld(i);
    std::size_t at = static_cast<std::size_t>(i), last = hot.size() - 1;
    if (at != last) {
        hot[at] = hot[last];
        cold[at] = std::move(cold[last]);
        ColdEntry& c = cold[at];
        if (c.object) c.object->setUserIndex(i);
        if (c.single) c.single->entry = i;
        if (c.body) {
            c.body->entry = i;
            for (ColliderRec* r : c.body->attached)
                if (!r->trigger) r->entry = i;
        }
    }
    hot.pop_back();
    cold.pop_back();
    for (auto* list : {&refind, &fresh, &working, &saves}) {
        std::erase(*list, i);
        for (int& k : *list)
            if (static_cast<std::size_t>(k) == last) k = i;
    }
}

std::unique_ptr<btCollisionShape> Impl::MakeShape(const ColliderShape& s) const {
    switch (s.kind) {
        case ColliderKind::Box: {
            glm::vec3 h = glm::max(glm::abs(s.halfExtents), glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The margin lies inside the box; keep it from swallowing thin boxes.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ColliderKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
        case ColliderKind::Capsule: {
            float r = std::max(s.radius, kMinSize), h = 2.0f * std::max(s.halfHeight, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

void Impl::BuildStandalone(ColliderRec& r, EntryKind kind, std::uint16_t flags, const void* owner) {
    if (r.collider->ignorePairs_ > 0) flags |= kIgnores;
    int i = AddEntry(kind, &r.collider->object(), owner, flags);
    ColdEntry& c = cold[static_cast<std::size_t>(i)];
    c.single = &r;
    r.entry = i;
    KeepOne(i);
    c.shape = MakeShape(r.shape);
    KeepShape(c);
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    int cf = 0;
    bool active = kind == EntryKind::Controller || (flags & kMoves);
    if (kind == EntryKind::Trigger) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    cf |= active ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(cf);
    o.setActivationState(active ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    SetPose(i, e.position, e.rotation);
    AddToWorld(i);
}

void Impl::RebuildStandaloneShape(int i) {
    ColdEntry& c = cold[static_cast<std::size_t>(i)];
    RemoveFromWorld(i);
    auto shape = MakeShape(c.single->shape);
    c.object->setCollisionShape(shape.get());
    c.shape = std::move(shape);
    KeepShape(c);
    AddToWorld(i);
}

// Puts the Bullet object where the source's pose says; a teleport (no velocity).
void Impl::SetPose(int i, glm::vec3 p, glm::quat q) {
    if (PoseAside(i, p, q)) return;
    Settle(i);
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    ColdEntry& c = cold[static_cast<std::size_t>(i)];
    e.flags &= static_cast<std::uint16_t>(~kLazy);
    e.position = p;
    e.rotation = q;
    volumesDirty = true;
    if (!c.object) return;
    btTransform tr;
    switch (e.kind) {
        case EntryKind::Body:
            tr = btTransform(ToBt(q), ToBt(p + q * c.offset));
            break;
        case EntryKind::Controller:
            tr = btTransform(btQuaternion::getIdentity(), ToBt(p + q * c.single->shape.center));
            break;
        default:
            tr = btTransform(ToBt(q * c.single->shape.rotation),
                             ToBt(p + q * c.single->shape.center));
            break;
    }
    // A kinematic body turned: its next save gives another velocity.
    if ((e.flags & kStill) && !(tr.getBasis() == c.object->getWorldTransform().getBasis())) {
        e.flags &= static_cast<std::uint16_t>(~kStill);
        NeedSave(i);
    }
    c.object->setWorldTransform(tr);
    c.object->setInterpolationWorldTransform(tr);
    if (e.kind == EntryKind::Body && (e.flags & kDynamic)) {
        if (e.flags & kParked) Unpark(i);
        c.object->activate(true);
    }
    if (e.flags & kAside) {
        MoverBounds(c);
        return;
    }
    // Active objects get fresh bounds at the start of the step (and from
    // SyncTransforms); sleeping statics only when moved, here.
    if (!c.object->getBroadphaseHandle() || c.object->isActive()) return;
    dynamics.updateSingleAabb(c.object.get());
    WakeAround(*c.object);
}

// A kinematic box body set aside that only moved (no turn: its saved
// velocity stays as the last save left it) needs nothing of its Bullet
// object but its bounds, worked out here from the pose as MoverBounds would.
// Most walkers are read by nothing else in a step, so the object, several
// cache lines a walker, is written only when something reads it.
bool Impl::PoseAside(int i, glm::vec3 p, glm::quat q) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    // Not while a move asked for is to be saved: its two poses differ.
    constexpr std::uint16_t need = kAside | kSolid;
    if ((e.flags & (need | kDynamic | kParked | kSave)) != need || e.kind != EntryKind::Body ||
        !e.proxy || q != e.rotation || static_cast<const btDbvtProxy*>(e.proxy)->stage >= 0)
        return false;
    ColdEntry& c = cold[static_cast<std::size_t>(i)];
    if (!c.box) return false;
    const btTransform tr(ToBt(q), ToBt(p + q * c.offset));
    btVector3 lo, hi;
    btTransformAabb(c.boxHalf, 0, tr, lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!((hi - lo).length2() < btScalar(1e12))) return false;
    e.position = p;
    e.flags |= kLazy;
    auto& proxy = static_cast<MoverProxy&>(*e.proxy);
    for (int k = 0; k < 3; ++k) proxy.origin[k] = tr.getOrigin()[k];
    proxy.m_collisionFilterGroup |= kStaleGroup;
    volumesDirty = true;
    broadphase.setAabb(&proxy, lo, hi, &dispatcher);
    return true;
}

// What SetPose would have written: the rotation is the one the object has
// (a turn goes the full way) and both its poses had it.
void Impl::Flush(btCollisionObject& o, btBroadphaseProxy& p) {
    p.m_collisionFilterGroup &= ~kStaleGroup;
    btTransform tr = o.getWorldTransform();
    const float* origin = static_cast<const MoverProxy&>(p).origin;
    tr.setOrigin(btVector3(origin[0], origin[1], origin[2]));
    o.setWorldTransform(tr);
    o.setInterpolationWorldTransform(tr);
}

void Impl::KeepShape(ColdEntry& c) {
    c.box = c.shape && c.shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (c.box) c.boxHalf = static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin();
}

// What Bullet's bounds refresh does for a kinematic object (a box the way
// its shape would work it out, with the contact threshold around), then the
// broadphase; anything else goes through Bullet's own.
void Impl::MoverBounds(ColdEntry& c) {
    btCollisionObject* o = c.object.get();
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!c.box || !proxy || !o->isStaticOrKinematicObject() ||
        o->getCollisionShape() != c.shape.get()) {
        dynamics.updateSingleAabb(o);
        return;
    }
    btVector3 lo, hi;
    btTransformAabb(c.boxHalf, 0, o->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if ((hi - lo).length2() >= btScalar(1e12)) {
        dynamics.updateSingleAabb(o);
        return;
    }
    broadphase.setAabb(proxy, lo, hi, dynamics.getDispatcher());
}

// A static collider moved by code wakes the bodies it now reaches.
void Impl::WakeAround(const btCollisionObject& o) {
    struct Waker : btBroadphaseAabbCallback {
        Impl* m;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            int i = obj->getUserIndex();
            std::uint16_t f = m->hot[static_cast<std::size_t>(i)].flags;
            if (!(f & kDynamic)) return true;
            if (f & kParked) m->Unpark(i);
            obj->activate(true);
            return true;
        }
    } waker;
    waker.m = this;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    broadphase.aabbTest(lo, hi, waker);
}

void Impl::KeepOne(int i) {
    ColdEntry& e = cold[static_cast<std::size_t>(i)];
    const ColliderRec* r = RecAt(i, -1);
    e.oneCollider = r ? r->collider : nullptr;
    e.oneId = r ? r->collider->id_ : 0;
    e.oneTrigger = r && r->trigger;
}

ColliderRec* Impl::RecAt(int entry, int child) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= cold.size()) return nullptr;
    const ColdEntry& c = cold[static_cast<std::size_t>(entry)];
    if (c.single) return c.single;
    if (c.members.empty()) return nullptr;
    if (child < 0) return c.members.size() == 1 ? c.members.front() : nullptr;
    return static_cast<std::size_t>(child) < c.members.size()
               ? c.members[static_cast<std::size_t>(child)]
               : nullptr;
}

bool Impl::Ignored(const Collider& a, const Collider& b) const {
    if (a.ignorePairs_ == 0 || b.ignorePairs_ == 0) return false;
    return ignores.count(PairKey(a.id_, b.id_)) != 0;
}

ColliderShape Impl::WorldShapeOf(const ColliderRec& r) const {
    ColliderShape s = r.shape;
    const ColdEntry& c = cold[static_cast<std::size_t>(r.entry)];
    const btTransform& tr = c.object->getWorldTransform();
    glm::quat q = ToGlm(tr.getRotation());
    glm::vec3 o = ToGlm(tr.getOrigin());
    if (c.single) {
        s.center = o;
        s.rotation = q;
    } else {
        s.center = o + q * r.inBodyPosition;
        s.rotation = q * r.inBodyRotation;
    }
    return s;
}

void Impl::RefreshAabbs() {
    if (!aabbsStale) return;
    aabbsStale = false;
    auto& stepped = dynamics.steppedBodies();
    for (int k = 0; k < stepped.size(); ++k)
        if (!stepped[k]->isStaticOrKinematicObject() && stepped[k]->isActive())
            dynamics.updateSingleAabb(stepped[k]);
}

// ------------------------------------------------------------------ bodies --

void Impl::PlaceBody(BodyRec& b) {
    b.pending = false;
    b.applied = ParamsOf(*b.body);
    int i = AddEntry(EntryKind::Body, &b.body->object(), &b, kMoves);
    cold[static_cast<std::size_t>(i)].body = &b;
    b.entry = i;
    b.rebuild = true;
}

btRigidBody* Impl::BodyOf(const Rigidbody& rb) {
    SyncStructure();
    if (!rb.rec_ || rb.rec_->entry < 0) return nullptr;
    Settle(rb.rec_->entry);
    // Field changes since the last step count at once for the caller.
    BodyRec& b = *rb.rec_;
    BodyParams now = ParamsOf(rb);
    if (now.isKinematic != b.applied.isKinematic)
        RebuildBody(b);
    else if (!(now == b.applied))
        ApplyParams(b);
    return static_cast<btRigidBody*>(cold[static_cast<std::size_t>(b.entry)].object.get());
}

// Builds the body's shape from its solid colliders: one shape alone, or a
// compound about their volume-weighted centre (the body's centre of mass).
void Impl::RebuildBody(BodyRec& b) {
    b.rebuild = false;
    int i = b.entry;
    ColdEntry& c = cold[static_cast<std::size_t>(i)];
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    Rigidbody& rb = *b.body;
    auto* body = static_cast<btRigidBody*>(c.object.get());
    glm::vec3 v = body ? ToGlm(body->getLinearVelocity()) : rb.velocity_;
    glm::vec3 w = body ? ToGlm(body->getAngularVelocity()) : rb.angularVelocity_;
    int activation = body ? body->getActivationState() : ACTIVE_TAG;
    RemoveFromWorld(i);

    Transform& t = rb.transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    c.members.clear();
    Unwatch(b);
    bool ignoring = false;
    std::vector<glm::vec3> centers;
    std::vector<glm::quat> rotations;
    for (ColliderRec* r : b.attached) {
        if (r->trigger) continue;
        r->child = static_cast<int>(c.members.size());
        r->entry = i;
        c.members.push_back(r);
        ignoring = ignoring || r->collider->ignorePairs_ > 0;
        RelativePose(r->collider->object(), rb.object(), r->relPosition, r->relRotation);
        centers.push_back(r->relPosition + r->relRotation * r->shape.center);
        rotations.push_back(r->relRotation * r->shape.rotation);
    }

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::uint16_t flags = kMoves | (rb.isKinematic ? 0 : kDynamic) | (ignoring ? kIgnores : 0);
    if (c.members.empty()) {
        shape = std::make_unique<btSphereShape>(0.05f);
        c.offset = glm::vec3(0.0f);
        flags |= kNoShape;
    } else if (c.members.size() == 1 && rotations[0] == glm::quat(1, 0, 0, 0)) {
        shape = MakeShape(c.members[0]->shape);
        c.offset = centers[0];
        c.members[0]->inBodyPosition = glm::vec3(0.0f);
        c.members[0]->inBodyRotation = glm::quat(1, 0, 0, 0);
        flags |= kSolid;
    } else {
        glm::vec3 sum(0.0f);
        float total = 0.0f;
        for (std::size_t k = 0; k < c.members.size(); ++k) {
            float vol = std::max(ShapeVolume(c.members[k]->shape), 1e-9f);
            sum += centers[k] * vol;
            total += vol;
        }
        c.offset = sum / total;
        auto compound = std::make_unique<btCompoundShape>();
        for (std::size_t k = 0; k < c.members.size(); ++k) {
            ColliderRec& r = *c.members[k];
            r.inBodyPosition = centers[k] - c.offset;
            r.inBodyRotation = rotations[k];
            children.push_back(MakeShape(r.shape));
            compound->addChildShape(btTransform(ToBt(r.inBodyRotation), ToBt(r.inBodyPosition)),
                                    children.back().get());
        }
        shape = std::move(compound);
        flags |= kSolid;
    }

    if (!body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get());
        c.object = std::make_unique<btRigidBody>(info);
        body = static_cast<btRigidBody*>(c.object.get());
    } else {
        body->setCollisionShape(shape.get());
    }
    c.shape = std::move(shape);
    c.children = std::move(children);
    KeepShape(c);
    KeepOne(i);
    e.flags = static_cast<std::uint16_t>(flags | (e.flags & kSave));
    e.object = body;
    b.applied.isKinematic = !rb.isKinematic;  // force the kind to be set
    ApplyParams(b);
    SetPose(i, p, q);
    if (!rb.isKinematic) {
        btVector3 lf = body->getLinearFactor(), af = body->getAngularFactor();
        body->setLinearVelocity(ToBt(v) * lf);
        body->setAngularVelocity(ToBt(w) * af);
    }
    AddToWorld(i);
    if (!rb.isKinematic)
        body->forceActivationState(activation == ISLAND_SLEEPING ? ISLAND_SLEEPING : ACTIVE_TAG);
}

// Mass, kind, gravity, drag and frozen axes, from the component's fields.
void Impl::ApplyParams(BodyRec& b) {
    auto* body = static_cast<btRigidBody*>(cold[static_cast<std::size_t>(b.entry)].object.get());
    Rigidbody& rb = *b.body;
    BodyParams now = ParamsOf(rb);
    bool kindChanged = now.isKinematic != b.applied.isKinematic;
    int cf = body->getCollisionFlags() &
             ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (now.isKinematic) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setCollisionFlags(cf | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setLinearFactor(btVector3(1, 1, 1));
        body->setAngularFactor(btVector3(1, 1, 1));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        if (kindChanged) body->forceActivationState(DISABLE_DEACTIVATION);
        hot[static_cast<std::size_t>(b.entry)].flags &= static_cast<std::uint16_t>(~kStill);
        NeedSave(b.entry);
    } else {
        float mass = std::max(now.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->setCollisionFlags(cf);
        btVector3 lf = Factors(now.constraints, kFreezePositionX),
                  af = Factors(now.constraints, kFreezeRotationX);
        body->setLinearFactor(lf);
        body->setAngularFactor(af);
        body->setLinearVelocity(body->getLinearVelocity() * lf);
        body->setAngularVelocity(body->getAngularVelocity() * af);
        body->setDamping(Damping(now.drag), Damping(now.angularDrag));
        if (now.useGravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(gravity));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        if (kindChanged) body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    b.applied = now;
}

// MovePosition / MoveRotation: the transform jumps there now; a kinematic body
// travels there during the step (Bullet derives its velocity from the two poses).
void Impl::ApplyMove(BodyRec& b) {
    Transform& t = b.body->transform();
    if (b.movePending) t.SetPosition(b.movePosition);
    if (b.rotatePending) t.SetRotation(b.moveRotation);
    b.movePending = b.rotatePending = false;
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    int i = b.entry;
    Settle(i);
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    ColdEntry& c = cold[static_cast<std::size_t>(i)];
    if (!b.body->isKinematic) {
        SetPose(i, p, q);
        return;
    }
    e.position = p;
    e.rotation = q;
    c.object->setWorldTransform(btTransform(ToBt(q), ToBt(p + q * c.offset)));
    if (e.flags & kAside) {
        dynamics.updateSingleAabb(c.object.get());
        NeedSave(i);
    }
}

// ---------------------------------------------------------- per-step sync --

void Impl::Unwatch(BodyRec& b) {
    if (b.entry >= 0) hot[static_cast<std::size_t>(b.entry)].watched = false;
}

namespace {
// Only for the exact kinds: a subclass could shape itself from fields of its own.
template <class T>
std::size_t FieldBytes(const Collider& c) {
    if (typeid(c) != typeid(T)) return 0;
    auto* t = static_cast<const T*>(&c);
    return static_cast<std::size_t>(reinterpret_cast<const char*>(t) + sizeof(T) -
                                    reinterpret_cast<const char*>(&c.isTrigger));
}
}  // namespace

// Takes a copy of what the next syncs compare, after a full look found the
// entry's records matching its fields.
void Impl::Watch(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    const ColdEntry& ce = cold[static_cast<std::size_t>(i)];
    e.watched = false;
    ColliderRec* r = e.kind == EntryKind::Body ? ce.sole : ce.single;
    if (!r || e.kind == EntryKind::Controller) return;
    if (ce.body && (ce.body->movePending || ce.body->rotatePending)) return;
    const Collider& c = *r->collider;
    auto* fields = reinterpret_cast<const unsigned char*>(&c.isTrigger);
    if (e.shapeFields != fields) {
        std::size_t n = FieldBytes<BoxCollider>(c) + FieldBytes<SphereCollider>(c) +
                        FieldBytes<CapsuleCollider>(c);
        if (n == 0 || n > kShapeFieldBytes) return;
        e.shapeFields = fields;
        e.shapeBytes = static_cast<std::uint8_t>(n);
    }
    if (ce.body) e.bodyFields = reinterpret_cast<const unsigned char*>(&ce.body->body->mass);
    std::memcpy(e.shapeCopy, e.shapeFields, e.shapeBytes);
    if (e.bodyFields) std::memcpy(e.bodyCopy, e.bodyFields, kBodyFieldBytes);
    e.scale = e.source->transform().lossyScale();
    e.watched = true;
}

// Takes in one entry's transform and field changes; false when a collider's
// trigger flag changed (it goes into another kind of entry).
bool Impl::SyncEntry(int i, bool takeMoves) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    Transform& t = e.source->transform();
    // An unchanged pose version means the pose is the one last taken in.
    std::uint64_t version = t.poseVersion();
    bool moved = false;
    glm::vec3 p = e.position;
    glm::quat q = e.rotation;
    bool same = e.watched && std::memcmp(e.shapeCopy, e.shapeFields, e.shapeBytes) == 0 &&
                (!e.bodyFields || std::memcmp(e.bodyCopy, e.bodyFields, kBodyFieldBytes) == 0);
    if (version != e.poseVersion) {
        p = t.position();
        q = t.rotation();
        moved = p != e.position || q != e.rotation;
        e.poseVersion = version;
        e.movedLast = moved;
        // Moved or turned at the same scale, its fields as they were: the
        // shape it has is the one the full look would make.
        if (same && t.lossyScale() == e.scale) {
            if (moved) SetPose(i, p, q);
            return true;
        }
    } else if (same) {
        if (e.movedLast) e.movedLast = false;  // an entry at rest is only read
        return true;                           // nothing it depends on was written
    }
    e.movedLast = moved;
    bool ok = SyncFields(i, takeMoves, moved, p, q);
    if (ok) Watch(i);
    return ok;
}

bool Impl::SyncFields(int i, bool takeMoves, bool moved, glm::vec3 p, glm::quat q) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    Transform& t = e.source->transform();
    if (e.kind == EntryKind::Body) {
        Settle(i);
        ColdEntry& c = cold[static_cast<std::size_t>(i)];
        BodyRec& b = *c.body;
        Rigidbody& rb = *b.body;
        BodyParams now = ParamsOf(rb);
        if (now.isKinematic != b.applied.isKinematic)
            b.rebuild = true;
        else if (!(now == b.applied))
            ApplyParams(b);
        if (ColliderRec* r = e.watched ? c.sole : nullptr) {
            // Its one solid collider, on the body's own object.
            if (r->trigger != r->collider->isTrigger) {
                replace.push_back(r);
                return false;
            }
            ColliderShape s = r->collider->localShape(t.lossyScale());
            if (!(s == r->shape)) {
                r->shape = s;
                b.rebuild = true;
            }
        } else {
            bool ok = true;
            for (ColliderRec* r : b.attached) {
                if (r->trigger != r->collider->isTrigger) {
                    replace.push_back(r);
                    ok = false;
                    continue;
                }
                if (r->trigger) continue;
                ColliderShape s = r->collider->localShape(r->collider->transform().lossyScale());
                if (!(s == r->shape)) {
                    r->shape = s;
                    b.rebuild = true;
                } else if (&r->collider->object() != e.source) {
                    // Its pose version moves with the body's; unchanged, nothing moved.
                    std::uint64_t v = r->collider->transform().poseVersion();
                    if (v == r->relVersion) continue;
                    r->relVersion = v;
                    glm::vec3 rp;
                    glm::quat rq;
                    RelativePose(r->collider->object(), *e.source, rp, rq);
                    if (rp != r->relPosition || rq != r->relRotation) b.rebuild = true;
                }
            }
            if (!ok) return false;
            c.sole = b.attached.size() == 1 && !b.attached[0]->trigger &&
                             &b.attached[0]->collider->object() == e.source
                         ? b.attached[0]
                         : nullptr;
        }
        if (b.rebuild) {
            RebuildBody(b);
            moved = false;
        }
        if (takeMoves && (b.movePending || b.rotatePending)) {
            ApplyMove(b);
            return true;
        }
    } else {
        ColliderRec& r = *cold[static_cast<std::size_t>(i)].single;
        if (e.kind != EntryKind::Controller && r.trigger != r.collider->isTrigger) return false;
        ColliderShape s = r.collider->localShape(t.lossyScale());
        if (!(s == r.shape)) {
            r.shape = s;
            RebuildStandaloneShape(i);
            moved = true;
        }
    }
    if (moved) SetPose(i, p, q);
    return true;
}

namespace {
// Brings in the memory SyncEntry will read of an entry: every entry costs a
// few cache misses into scene objects, components and records, and fetching
// them some entries ahead lets those misses overlap. Inlined by force: GCC
// takes a function of nothing but prefetches for one without effects and
// drops the call.
[[gnu::always_inline]] inline void Fetch(const void* p, std::size_t at) {
    __builtin_prefetch(static_cast<const char*>(p) + at);
}
[[gnu::always_inline]] inline void FetchEntry(const HotEntry& e, const ColdEntry& c) {
    // The object starts with its parent link and transform, and a pose read
    // checks and returns what sits in their first three lines.
    const SceneObject* o = e.source;
    for (std::size_t at = 0; at < 192; at += 64) Fetch(o, at);
    if (e.shapeFields) {
        Fetch(e.shapeFields, 0);
        Fetch(e.shapeFields, e.shapeBytes - 1u);
    }
    if (e.bodyFields) {
        Fetch(e.bodyFields, 0);
        Fetch(e.bodyFields, kBodyFieldBytes - 1);
    }
    // What moved at the last sync (a walker) likely moves again: its proxy
    // and the offset and box its bounds are made from, and unless it is a
    // walker set aside, the Bullet object SetPose writes, from its poses to
    // its update revision.
    if (e.object && e.movedLast) {
        if (e.proxy) {
            Fetch(e.proxy, 0);
            Fetch(e.proxy, 64);
        }
        Fetch(&c.offset, 0);
        Fetch(&c.boxHalf, 0);
        if (!(e.flags & kLazy))
            for (std::size_t at = 0; at < sizeof(btCollisionObject); at += 64) Fetch(e.object, at);
    }
}
}  // namespace

void Impl::SyncPoses(bool takeMoves) {
    replace.clear();
    constexpr std::size_t kAhead = 16;
    const std::size_t n = hot.size();
    for (std::size_t i = 0; i < std::min(n, kAhead); ++i) FetchEntry(hot[i], cold[i]);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) FetchEntry(hot[i + kAhead], cold[i + kAhead]);
        if (!SyncEntry(static_cast<int>(i), takeMoves) && hot[i].kind != EntryKind::Body)
            replace.push_back(cold[i].single);
    }
    if (replace.empty()) return;
    auto again = std::move(replace);
    replace.clear();
    for (ColliderRec* r : again) {
        Unplace(*r);
        Place(*r);
    }
    structureDirty = true;
    SyncStructure();
}

void Impl::Simulate(float dt) {
    SyncStructure();
    SyncPoses(true);
    FindPairs();
    // Bodies whose pairs are found by now get them worked out in this step.
    working.swap(fresh);
    volumePairs.clear();
    compoundPairs.clear();
    dynamics.stepSimulation(dt, 0, dt);
    WriteBack();
    UpdateVolumes();
    for (int i : working)
        hot[static_cast<std::size_t>(i)].flags &= static_cast<std::uint16_t>(~kFresh);
    working.clear();
    ParkSleepers();
    SetAsideMovers();
    FindPairs();
}

// ---------------------------------------------------------------- parking --

void Impl::Park(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    // Its pairs go: each is a sleeper against something that does not move.
    pairs.removeOverlappingPairsContainingProxy(e.object->getBroadphaseHandle(), &dispatcher);
    dynamics.Withdraw(e.object);
    e.flags |= kParked;
    parkedBodies++;
}

void Impl::Unpark(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    if (e.kind != EntryKind::Body || !(e.flags & kParked)) return;
    dynamics.Restore(e.object);
    e.flags = static_cast<std::uint16_t>((e.flags & ~kParked) | kRefind);
    refind.push_back(i);
}

// The pairs of bodies taken back in, found again from the broadphase trees
// (what adding them afresh would find); safe outside Bullet's own passes.
void Impl::FindPairs() {
    struct Finder : btDbvt::ICollide {
        PairCache* pairs = nullptr;
        btBroadphaseProxy* proxy = nullptr;
        void Process(const btDbvtNode* n) override {
            auto* other = static_cast<btBroadphaseProxy*>(n->data);
            if (other != proxy) pairs->addOverlappingPair(proxy, other);
        }
    } finder;
    finder.pairs = &pairs;
    // Finding pairs can take more parked neighbours back in: the list grows.
    for (std::size_t k = 0; k < refind.size(); ++k) {
        int i = refind[k];
        HotEntry& e = hot[static_cast<std::size_t>(i)];
        if (!(e.flags & kRefind)) continue;
        e.flags = static_cast<std::uint16_t>((e.flags & ~kRefind) | kFresh);
        parkedBodies--;
        fresh.push_back(i);
        auto* proxy = static_cast<btDbvtProxy*>(e.object->getBroadphaseHandle());
        if (!proxy) continue;
        finder.proxy = proxy;
        broadphase.CollideAll(proxy->leaf->volume, finder);
        volumesDirty = true;
    }
    refind.clear();
}

// A body asleep with nothing awake around it leaves Bullet's lists; a pair
// with something that moves (or a wake from code) takes it back.
void Impl::ParkSleepers() {
    auto& stepped = dynamics.steppedBodies();
    for (int k = stepped.size() - 1; k >= 0; --k) {
        btRigidBody* body = stepped[k];
        if (body->isStaticOrKinematicObject() || body->getActivationState() != ISLAND_SLEEPING)
            continue;
        int i = body->getUserIndex();
        const HotEntry& e = hot[static_cast<std::size_t>(i)];
        if (e.kind != EntryKind::Body || (e.flags & (kFresh | kRefind))) continue;
        bool alone = true;
        if (auto* partners = pairs.PartnersOf(body->getBroadphaseHandle()))
            for (btBroadphaseProxy* p : *partners) {
                auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                const HotEntry& other = hot[static_cast<std::size_t>(o->getUserIndex())];
                bool rests =
                    (other.flags & kParked) ||
                    ((other.flags & kDynamic) && o->getActivationState() == ISLAND_SLEEPING);
                if (!rests) {
                    alone = false;
                    break;
                }
            }
        if (alone) Park(i);
    }
}

// ------------------------------------------------------ movers set aside --

void Impl::StepAside(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    dynamics.Withdraw(e.object);
    e.flags |= kAside;
    NeedSave(i);
}

void Impl::StepIn(int i) {
    Settle(i);
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    dynamics.Restore(e.object);
    e.flags &= static_cast<std::uint16_t>(~kAside);
}

bool Impl::NearSimulated(const btCollisionObject& o) const {
    const HotEntry& self = hot[static_cast<std::size_t>(o.getUserIndex())];
    if (!(self.flags & kSolid)) return false;  // volumes never make contacts
    const auto* partners = pairs.PartnersOf(o.getBroadphaseHandle());
    if (!partners) return false;
    for (const btBroadphaseProxy* p : *partners) {
        int k = static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex();
        const HotEntry& e = hot[static_cast<std::size_t>(k)];
        if (e.kind == EntryKind::Body && (e.flags & kDynamic)) return true;
    }
    return false;
}

// Movers left with no simulated body among their pairs step aside.
void Impl::SetAsideMovers() {
    btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
    for (int k = objects.size() - 1; k >= 0; --k) {
        btCollisionObject* o = objects[k];
        if (o->isKinematicObject() && !NearSimulated(*o)) StepAside(o->getUserIndex());
    }
}

void Impl::NeedSave(int i) {
    HotEntry& e = hot[static_cast<std::size_t>(i)];
    if (e.kind != EntryKind::Body || (e.flags & kDynamic) || !(e.flags & kAside) ||
        (e.flags & kSave))
        return;
    e.flags |= kSave;
    saves.push_back(i);
}

// Bullet's save (a velocity from the last two poses), unless the body
// stands as it stood at the last one and that found it still.
void Impl::SaveKinematic(btRigidBody& body, btScalar dt) {
    HotEntry& e = hot[static_cast<std::size_t>(body.getUserIndex())];
    bool still = body.getWorldTransform() == body.getInterpolationWorldTransform();
    if (still && (e.flags & kStill)) return;
    body.saveKinematicState(dt);
    e.flags = static_cast<std::uint16_t>(still ? e.flags | kStill : e.flags & ~kStill);
}

// The kinematic bodies set aside that were moved, turned or changed: saved
// as Bullet would; those not found still are saved again at the next step.
void Impl::SaveAside(btScalar dt) {
    if (saves.empty()) return;
    savesNow.clear();
    for (int i : saves) {
        HotEntry& e = hot[static_cast<std::size_t>(i)];
        if (!(e.flags & kSave)) continue;
        e.flags &= static_cast<std::uint16_t>(~kSave);
        savesNow.push_back(i);
    }
    saves.clear();
    for (int i : savesNow) {
        HotEntry& e = hot[static_cast<std::size_t>(i)];
        if (e.kind != EntryKind::Body || (e.flags & kDynamic) || !(e.flags & kAside)) continue;
        btRigidBody* body = btRigidBody::upcast(e.object);
        if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
            continue;
        Settle(i);
        SaveKinematic(*body, dt);
        if (!(e.flags & kStill)) NeedSave(i);
    }
}

btRigidBody* Impl::Awake(const Rigidbody& rb) {
    btRigidBody* body = BodyOf(rb);
    if (body && (hot[static_cast<std::size_t>(rb.rec_->entry)].flags & kParked))
        Unpark(rb.rec_->entry);
    return body;
}

// --------------------------------------------------------------- write-back --

// Dynamic bodies hand their pose to the transform; the volumes that follow
// them are then moved along.
void Impl::WriteBack() {
    bool any = false;
    auto& stepped = dynamics.steppedBodies();
    for (int k = 0; k < stepped.size(); ++k) {
        btRigidBody* body = stepped[k];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        auto i = static_cast<std::size_t>(body->getUserIndex());
        HotEntry& e = hot[i];
        if (!(e.flags & kDynamic)) continue;
        const btTransform& tr = body->getWorldTransform();
        glm::quat q = ToGlm(tr.getRotation());
        glm::vec3 p = ToGlm(tr.getOrigin()) - q * cold[i].offset;
        Transform& t = e.source->transform();
        t.SetPosition(p);
        t.SetRotation(q);
        e.position = t.position();
        e.rotation = t.rotation();
        e.poseVersion = t.poseVersion();
        any = true;
        moved.push_back(cold[i].body);
    }
    if (!any) return;
    aabbsStale = true;
    // The volumes that follow a moved body go along.
    for (BodyRec* b : moved)
        for (ColliderRec* r : b->attached) {
            if (!r->trigger || r->entry < 0) continue;
            HotEntry& e = hot[static_cast<std::size_t>(r->entry)];
            if (e.kind != EntryKind::Trigger) continue;
            Transform& t = e.source->transform();
            glm::vec3 p = t.position();
            glm::quat q = t.rotation();
            if (p != e.position || q != e.rotation) SetPose(r->entry, p, q);
        }
    moved.clear();
}

// ----------------------------------------------------------- volume events --

void Impl::UpdateVolumes() {
    // Asleep and unmoved, every volume contact is as the last step left it.
    if (!volumesAwake && !volumesDirty) return;
    volumesAwake = volumesDirty = false;
    scratch.clear();
    auto recsOf = [&](int i, ColliderRec* const*& first, std::size_t& n) {
        const ColdEntry& c = cold[static_cast<std::size_t>(i)];
        if (c.single) {
            first = &c.single;
            n = 1;
        } else {
            first = c.members.data();
            n = c.members.size();
        }
    };
    auto add = [&](ColliderRec* r0, ColliderRec* r1) {
        Touch t;
        t.key = PairKey(r0->collider->id_, r1->collider->id_);
        bool first = r0->collider->id_ < r1->collider->id_;
        t.a = first ? r0->collider : r1->collider;
        t.b = first ? r1->collider : r0->collider;
        scratch.push_back(t);
    };
    auto qualifies = [&](const ColliderRec* r0, const ColliderRec* r1) {
        return r0 && r1 && (r0->trigger || r1->trigger) &&
               (ignores.empty() || !Ignored(*r0->collider, *r1->collider));
    };
    // Found touching by the near callback: one collider on each side.
    for (auto [e0, e1] : volumePairs) {
        const ColdEntry& h0 = cold[static_cast<std::size_t>(e0)];
        const ColdEntry& h1 = cold[static_cast<std::size_t>(e1)];
        if (!h0.oneCollider || !h1.oneCollider || !(h0.oneTrigger || h1.oneTrigger)) continue;
        if (!ignores.empty() && Ignored(*h0.oneCollider, *h1.oneCollider)) continue;
        Touch t;
        t.key = PairKey(h0.oneId, h1.oneId);
        bool first = h0.oneId < h1.oneId;
        t.a = first ? h0.oneCollider : h1.oneCollider;
        t.b = first ? h1.oneCollider : h0.oneCollider;
        scratch.push_back(t);
    }
    for (auto [e0, e1] : compoundPairs) {
        ColliderRec* const* as;
        ColliderRec* const* bs;
        std::size_t na, nb;
        recsOf(e0, as, na);
        recsOf(e1, bs, nb);
        for (std::size_t j = 0; j < na; ++j)
            for (std::size_t k = 0; k < nb; ++k) {
                ColliderRec* r0 = as[j];
                ColliderRec* r1 = bs[k];
                if (!qualifies(r0, r1)) continue;
                if (ShapesTouch(WorldShapeOf(*r0), WorldShapeOf(*r1), kTouchSlop)) add(r0, r1);
            }
    }
    // A parked body has no pairs: what it touched when it was parked it still touches.
    if (parkedBodies > 0)
        for (const Touch& t : touching) {
            if (!t.a->rec_ || !t.b->rec_ || !(t.a->rec_->trigger || t.b->rec_->trigger)) continue;
            bool kept = false;
            for (const Collider* c : {t.a, t.b}) {
                int i = c->rec_->entry;
                if (i < 0) continue;
                const HotEntry& e = hot[static_cast<std::size_t>(i)];
                kept = kept || (e.kind == EntryKind::Body && (e.flags & (kParked | kRefind)));
            }
            if (kept && (ignores.empty() || !Ignored(*t.a, *t.b))) scratch.push_back(t);
        }
    auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
    std::sort(scratch.begin(), scratch.end(), byKey);
    scratch.erase(std::unique(scratch.begin(), scratch.end(),
                              [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  scratch.end());

    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits, enters;
    std::size_t a = 0, b = 0;
    while (a < touching.size() || b < scratch.size()) {
        if (b == scratch.size() || (a < touching.size() && touching[a].key < scratch[b].key)) {
            exits.emplace_back(touching[a].a, touching[a].b);
            ++a;
        } else if (a == touching.size() || scratch[b].key < touching[a].key) {
            enters.emplace_back(scratch[b].a, scratch[b].b);
            ++b;
        } else {
            ++a;
            ++b;
        }
    }
    // The new state is in place before any hook runs, so hooks that disable
    // colliders take them out of it.
    touching.swap(scratch);
    for (auto& [x, y] : exits) {
        x->rec_->touches--;
        y->rec_->touches--;
    }
    for (auto& [x, y] : enters) {
        x->rec_->touches++;
        y->rec_->touches++;
    }
    for (auto& [x, y] : exits)
        if (x && y) {
            Deliver(*x, *y, false);
            Deliver(*y, *x, false);
        }
    for (auto& [x, y] : enters)
        if (x && y) {
            Deliver(*x, *y, true);
            Deliver(*y, *x, true);
        }
}

// Runs the hook on every live component of the collider's object and of its
// body's object, when that is another one.
void Impl::Deliver(Collider& self, Collider& other, bool enter) {
    SceneObject* objects[2] = {&self.object(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != objects[0])
        objects[1] = &rb->object();
    for (SceneObject* o : objects) {
        if (!o) continue;
        std::vector<Ref<Component>> targets;
        targets.reserve(o->components().size());
        for (auto& comp : o->components()) targets.emplace_back(comp.get());
        for (auto& ref : targets) {
            Component* comp = ref.get();
            if (!comp || !comp->live()) continue;
            if (enter)
                world.Guard(*comp, "OnVolumeEnter", [&] { comp->OnVolumeEnter(other); });
            else
                world.Guard(*comp, "OnVolumeExit", [&] { comp->OnVolumeExit(other); });
        }
    }
}

}  // namespace physics

// ------------------------------------------------------------ registration --

void RegisterPhysics(TypeRegistry& registry) {
    registry.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                           {"Acceleration", ForceMode::Acceleration},
                                           {"Impulse", ForceMode::Impulse},
                                           {"VelocityChange", ForceMode::VelocityChange}});
    registry.Register<Collider>("Collider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace dog
