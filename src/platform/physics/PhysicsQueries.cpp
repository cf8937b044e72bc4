// Ray, line and sphere queries. Bullet's broadphase finds the candidates; rays
// use Bullet's ray tests (which skip a shape the ray starts inside), the sphere
// overlap measures exact distances to the shapes so its edge is inclusive.
#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace dog::physics {

namespace {

// Gathers hits for Ray. Bullet asks needsCollision once per candidate object, then reports hits to
// addSingleResult. The layer is tested only in the second step, because one object can hold
// several colliders and only the hit tells which of them was struck.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const Impl* m = nullptr;
    int layerMask = kAllLayers;
    bool hitTriggers = false;
    bool all = false;
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    // In nearest mode an accepted hit shortens the ray, so later entries are no farther than
    // earlier ones. With `all` set the order is whatever the tree walk gives.
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        std::uint16_t f = m->hot[static_cast<std::size_t>(o->getUserIndex())].flags;
        if (f & kNoShape) return false;
        return hitTriggers || !(f & kTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for a
        // hit without shape info.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = m->RecAt(r.m_collisionObject->getUserIndex(), child);
        // A rejected hit returns the fraction unchanged, so a filtered trigger or layer does not
        // clip the ray and hide a collider behind it.
        if (!rec || (rec->trigger && !hitTriggers) ||
            !InMask(layerMask, rec->collider->object().layer()))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        found.push_back({rec->collider, r.m_hitFraction, n});
        // Leaving the fraction alone keeps the ray at full length, so farther colliders are still
        // reported.
        if (all) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

// Far enough to pass every collider in the world from `origin`.
float Reach(const btBroadphaseInterface& broadphase, glm::vec3 origin) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Inverted bounds enclose nothing; the 0 makes Ray return before casting.
    if (lo.x() > hi.x()) return 0.0f;
    glm::vec3 l = ToGlm(lo), h = ToGlm(hi);
    // Takes the farther side on each axis. With bounds -10..10 and origin (5, 0, 0) this is (15,
    // 10, 10), about 20.6 long, so the reach is about 21.6.
    glm::vec3 far = glm::max(glm::abs(l - origin), glm::abs(h - origin));
    return glm::length(far) + 1.0f;
}

}  // namespace

std::vector<RaycastHit> Impl::Ray(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  int layerMask, bool hitTriggers, bool all) {
    std::vector<RaycastHit> out;
    // Reach and rayTest both read the broadphase, so these two calls must stay ahead of them.
    SyncStructure();
    RefreshAabbs();
    float len = glm::length(direction);
    // The negated comparison also turns away a NaN direction length, which `len <= 0` would let
    // through.
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return out;
    glm::vec3 dir = direction / len;
    // Bullet needs a finite end point, so an infinite maxDistance is cut down to the reach here.
    float dist = std::min(maxDistance, Reach(broadphase, origin));
    if (!(dist > 0.0f)) return out;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    RayCallback cb;
    cb.m = this;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.all = all;
    dynamics.rayTest(from, to, cb);
    if (!all && cb.found.size() > 1)
        cb.found.erase(cb.found.begin(), cb.found.end() - 1);  // the last one is nearest
    for (auto& f : cb.found) {
        RaycastHit h;
        h.collider = f.collider;
        // Fractions are relative to the clamped ray, not to maxDistance: 0.25 of a 20 unit cast is
        // 5.
        h.distance = f.fraction * dist;
        h.point = origin + dir * h.distance;
        h.normal = glm::normalize(ToGlm(f.normal));
        out.push_back(h);
    }
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> Impl::Overlap(glm::vec3 center, float radius, int layerMask,
                                     bool hitTriggers,
                                     const std::function<bool(const SceneObject&)>* keep) {
    std::vector<Collider*> out;
    SyncStructure();
    RefreshAabbs();
    // Rejects negative and NaN radii; 0 remains valid and tests a single point.
    if (!(radius >= 0.0f)) return out;
    const float reach = radius + kOverlapTolerance;
    auto test = [&](ColliderRec* r) {
        if (!r || (r->trigger && !hitTriggers) || !InMask(layerMask, r->collider->object().layer()))
            return;
        if (WorldShapeOf(*r).DistanceTo(center) <= reach) out.push_back(r->collider);
    };
    // Candidates are tested as the broadphase finds them: the tree is only
    // read meanwhile. A lone collider's object is the entry's source, so
    // `keep` turns most bystanders away before their records are read.
    struct Visit : btBroadphaseAabbCallback {
        const Impl* m = nullptr;
        decltype(test)* check = nullptr;
        const std::function<bool(const SceneObject&)>* keep = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            int i = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
            const HotEntry& e = m->hot[static_cast<std::size_t>(i)];
            if (e.flags & kNoShape) return true;
            const ColdEntry& c = m->cold[static_cast<std::size_t>(i)];
            // A lone collider is filtered through the entry's source; a compound asks `keep` for
            // each member's own object, and its member slots may be null.
            if (c.single) {
                if (!keep || (*keep)(*e.source)) (*check)(c.single);
                return true;
            }
            for (ColliderRec* r : c.members)
                if (r && (!keep || (*keep)(r->collider->object()))) (*check)(r);
            return true;
        }
    } visit;
    visit.keep = keep;
    visit.m = this;
    visit.check = &test;
    // The box is a cube around the sphere, so its corners bring in extra candidates: for radius 1,
    // a point at (0.9, 0.9, 0.9) is inside the cube but 1.56 away, and the exact distance test
    // drops it.
    broadphase.aabbTest(ToBt(center - glm::vec3(reach)), ToBt(center + glm::vec3(reach)), visit);
    return out;
}

}  // namespace dog::physics
