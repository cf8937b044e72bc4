// The broadphase: Bullet's two trees for static colliders and simulated
// bodies, and two more for what code moves (see PhysicsInternal.h).
#include <new>

#include "platform/physics/PhysicsInternal.h"

namespace dog::physics {

namespace {

constexpr int kVolumeStage = -2;  // btDbvtProxy::stage of a volume that follows a body

bool IsMover(const btDbvtProxy* p) {
    return p->stage < 0;
}

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

// Whether a mover and another proxy can pair at all, from their Bullet
// objects alone (the pair filter decides the rest): only with a volume on one
// side or a simulated body on the other.
bool MayPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const btCollisionObject* oa = ObjectOf(a);
    const btCollisionObject* ob = ObjectOf(b);
    if ((oa->getCollisionFlags() | ob->getCollisionFlags()) &
        btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return true;
    return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

// Pairs one proxy with the leaves a tree walk finds.
struct PairAdder : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* n) override {
        auto* other = static_cast<btDbvtProxy*>(n->data);
        if (other == proxy || !MayPair(proxy, other)) return;
        bp->m_paircache->addOverlappingPair(proxy, other);
        ++bp->m_newpairs;
    }
};

// A query reads the Bullet objects of the movers it finds: a stale one's
// pose is written first (Impl::Settle).
struct RayTester : btDbvt::ICollide {
    btBroadphaseRayCallback* cb = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        Impl::Settle(*proxy);
        cb->process(proxy);
    }
};

struct AabbTester : btDbvt::ICollide {
    btBroadphaseAabbCallback* cb = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        Impl::Settle(*proxy);
        cb->process(proxy);
    }
};

// Bullet's collideTV, in its order, with each node's children fetched as
// they are put on the stack: a walker's look for pairs goes down trees
// that at thousands of leaves no longer sit in the cache, and the two
// children's misses then overlap instead of coming one after the other.
void Collide(const btDbvtNode* root, const btDbvtVolume& volume, btDbvt::ICollide& policy) {
    if (!root) return;
    constexpr int kStack = 128;
    const btDbvtNode* stack[kStack];
    btAlignedObjectArray<const btDbvtNode*> more;  // a tree deeper than the stack
    int size = 0;
    stack[size++] = root;
    while (size > 0 || more.size() > 0) {
        const btDbvtNode* n;
        if (more.size() > 0) {
            n = more[more.size() - 1];
            more.pop_back();
        } else {
            n = stack[--size];
        }
        if (!Intersect(n->volume, volume)) continue;
        if (!n->isinternal()) {
            policy.Process(n);
            continue;
        }
        __builtin_prefetch(n->childs[0]);
        __builtin_prefetch(n->childs[1]);
        for (const btDbvtNode* child : n->childs) {
            if (more.size() == 0 && size < kStack)
                stack[size++] = child;
            else
                more.push_back(child);
        }
    }
}

// Moves a leaf to `volume`: taken out, then put back below the nearest of
// its old ancestors that holds the new volume (the root when none does). A
// walker that left its fattened bounds is still near them, so its resort
// reads the few nodes about it instead of a path down from the root, and no
// node above that ancestor changes. The node freed by taking it out is the
// one that joins it to its new sibling.
void Relocate(btDbvt& tree, btDbvtNode* leaf, const btDbvtVolume& volume) {
    leaf->volume = volume;
    btDbvtNode* node = leaf->parent;
    if (!node) return;  // alone in the tree
    btDbvtNode* sibling = node->childs[node->childs[0] == leaf ? 1 : 0];
    btDbvtNode* up = node->parent;
    btDbvtNode* start = sibling;
    sibling->parent = up;
    if (up) {
        up->childs[up->childs[0] == node ? 0 : 1] = sibling;
        for (btDbvtNode* n = up; n; n = n->parent) {
            const btDbvtVolume before = n->volume;
            Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
            if (!NotEqual(before, n->volume)) break;
        }
        start = up;
        while (start->parent && !start->volume.Contain(volume)) start = start->parent;
    } else {
        tree.m_root = sibling;
    }
    while (start->isinternal())
        start = start->childs[Select(volume, start->childs[0]->volume, start->childs[1]->volume)];
    btDbvtNode* prev = start->parent;
    node->parent = prev;
    Merge(volume, start->volume, node->volume);
    node->childs[0] = start;
    node->childs[1] = leaf;
    start->parent = node;
    leaf->parent = node;
    if (!prev) {
        tree.m_root = node;
        return;
    }
    prev->childs[prev->childs[0] == start ? 0 : 1] = node;
    for (btDbvtNode* n = node; prev && !prev->volume.Contain(n->volume); n = prev, prev = n->parent)
        Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
}

}  // namespace

Broadphase::~Broadphase() = default;

btDbvt& Broadphase::TreeOf(const btDbvtProxy* p) {
    return p->stage == kVolumeStage ? moverVolumes : movers;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                           int shapeType, void* userPtr, int group, int mask,
                                           btDispatcher* dispatcher) {
    auto* o = static_cast<const btCollisionObject*>(userPtr);
    if (!o->isKinematicObject()) {
        auto* p = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
        PairsWithMovers(p);
        return p;
    }
    auto* p = new (btAlignedAlloc(sizeof(MoverProxy), 64))
        MoverProxy(aabbMin, aabbMax, userPtr, group, mask);
    p->stage = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ? kVolumeStage
                                                                                    : kMoverStage;
    p->m_uniqueId = ++m_gid;
    p->leaf = TreeOf(p).insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    p->fat = p->leaf->volume;
    MoverPairs(p);
    return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (!IsMover(p)) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    TreeOf(p).remove(p->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(p, dispatcher);
    btAlignedFree(p);
    m_needcleanup = true;
}

// A mover's bounds are fattened as Bullet fattens those of its dynamic tree,
// only further; inside them, a step costs a compare.
void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (!IsMover(p)) {
        // A leaf moved (or came out of the fixed tree) is collided with
        // Bullet's trees there; the movers are looked at here.
        bool fixed = p->stage == STAGECOUNT;
        unsigned done = m_updates_done;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        if (fixed || m_updates_done != done) PairsWithMovers(p);
        return;
    }
    auto* m = static_cast<MoverProxy*>(p);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (m->fat.Contain(aabb)) {
        m->m_aabbMin = aabbMin;
        m->m_aabbMax = aabbMax;
        return;
    }
    // Fattened ahead of the motion as Bullet fattens, only further; a
    // teleport (bounds apart) is not.
    btDbvtVolume fat = aabb;
    if (Intersect(m->fat, aabb)) {
        fat.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        btVector3 delta = aabbMin - p->m_aabbMin;
        btVector3 velocity((p->m_aabbMax - p->m_aabbMin) / 2 * kMoverPrediction);
        for (int k = 0; k < 3; ++k)
            if (delta[k] < 0) velocity[k] = -velocity[k];
        fat.SignedExpand(velocity);
    }
    Relocate(TreeOf(p), p->leaf, fat);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    m->fat = p->leaf->volume;
    m_needcleanup = true;
    MoverPairs(p);
}

void Broadphase::MoverPairs(btDbvtProxy* p) {
    PairAdder add;
    add.bp = this;
    add.proxy = p;
    const btDbvtVolume& v = p->leaf->volume;
    Collide(m_sets[0].m_root, v, add);
    Collide(m_sets[1].m_root, v, add);
    Collide(moverVolumes.m_root, v, add);
    if (p->stage == kVolumeStage) Collide(movers.m_root, v, add);
}

void Broadphase::PairsWithMovers(btDbvtProxy* p) {
    PairAdder add;
    add.bp = this;
    add.proxy = p;
    const btDbvtVolume& v = p->leaf->volume;
    Collide(movers.m_root, v, add);
    Collide(moverVolumes.m_root, v, add);
}

void Broadphase::rayTest(const btVector3& from, const btVector3& to,
                         btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
    RayTester tester;
    tester.cb = &callback;
    for (btDbvt* tree : {&movers, &moverVolumes})
        tree->rayTestInternal(tree->m_root, from, to, callback.m_rayDirectionInverse,
                              callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, rayStack_,
                              tester);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    AabbTester tester;
    tester.cb = &callback;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    movers.collideTV(movers.m_root, bounds, tester);
    moverVolumes.collideTV(moverVolumes.m_root, bounds, tester);
}

void Broadphase::CollideAll(const btDbvtVolume& volume, btDbvt::ICollide& policy) {
    for (btDbvt* tree : {&m_sets[0], &m_sets[1], &movers, &moverVolumes})
        tree->collideTV(tree->m_root, volume, policy);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const btDbvt* tree : {&m_sets[0], &m_sets[1], &movers, &moverVolumes}) {
        if (!tree->m_root) continue;
        if (any)
            Merge(bounds, tree->m_root->volume, bounds);
        else
            bounds = tree->m_root->volume;
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    movers.optimizeIncremental(1);
    moverVolumes.optimizeIncremental(1);
}

}  // namespace dog::physics
