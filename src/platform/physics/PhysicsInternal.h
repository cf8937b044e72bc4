#pragma once
// Inside the physics world; shared by the physics .cpp files, not for game code.
//
// Index: conversions and tolerances · entries (one Bullet object each: a static
// or trigger collider alone, a body with its solid colliders, a character
// controller), split into per-step HotEntry and rarely touched ColdEntry ·
// collider and body records · Impl.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dog::physics {

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

constexpr float kTouchSlop = 1e-3f;         // m: volumes count shapes this close as touching
constexpr float kOverlapTolerance = 1e-4f;  // m: OverlapSphere's inclusive edge
constexpr float kSkin = 0.01f;              // m: the gap a controller keeps to what it touches
constexpr float kMinSize = 1e-4f;           // m: smaller shapes are clamped to this
// Broadphase filter group bit of a volume's proxy (the pair filter is ours,
// so Bullet reads groups for nothing else).
constexpr int kVolumeGroup = 2;
// ... and of a mover whose Bullet object holds an older pose than its entry
// (see Impl::PoseAside), so the near callback and the queries see it in the
// proxy they read anyway.
constexpr int kStaleGroup = 256;

enum class EntryKind : std::uint8_t { Static, Trigger, Body, Controller };

// What the pair filter and the queries read of an entry.
enum EntryFlag : std::uint16_t {
    kSolid = 1,     // blocks: static colliders, bodies with solid colliders, controllers
    kTrigger = 2,   // a volume
    kDynamic = 4,   // moved by the simulation
    kMoves = 8,     // a body, a controller or a volume that follows a body
    kNoShape = 16,  // a body without solid colliders: simulated, never touches anything
    kIgnores = 32,  // holds a collider named in an ignore pair
    // Out of Bullet's object list (its proxy stays in the broadphase, so
    // queries and movers still find it): static colliders always, a sleeping
    // body while nothing awake is near it. Two such entries never pair.
    kParked = 64,
    // A body taken back in: kRefind while its pairs are not yet found again
    // (its volume touches are kept as they were), then kFresh until its
    // volume pairs have been worked out once, asleep or not.
    kFresh = 128,
    kRefind = 256,
    // What code moves (a kinematic body, a controller, a volume that follows
    // a body) with no simulated body among its pairs: out of Bullet's lists
    // too, so its per-step cost is its own pose and bounds only. It goes back
    // in as soon as a pair with a simulated body appears.
    kAside = 512,
    // A kinematic body whose saved velocity is the one Bullet works out for a
    // body standing still at its present rotation: saving it again while its
    // two poses are equal changes nothing.
    kStill = 1024,
    kSave = 2048,  // set aside and in Impl::saves: its velocity is saved for it
    // Its last pose went in by Impl::PoseAside (a hint for the sync's
    // fetching only: kStaleGroup in the proxy says whether it is still due).
    kLazy = 4096,
};

struct ColliderRec;
struct BodyRec;

constexpr std::size_t kBodyFieldBytes = 20;   // mass ... constraints
constexpr std::size_t kShapeFieldBytes = 64;  // enough for every collider kind but controllers

// Walked every physics step; kept small and contiguous, three cache lines each.
struct alignas(64) HotEntry {
    btCollisionObject* object = nullptr;
    SceneObject* source = nullptr;  // whose transform places the entry
    const void* owner = nullptr;    // entries with the same owner never pair
    glm::vec3 position{0.0f};       // the source's world pose at the last sync
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};          // the source's lossyScale when the field bytes were copied
    std::uint64_t poseVersion = 0;  // the source's Transform::poseVersion() that pose matches
    // A body whose only collider is a solid one on its own object (most of
    // them; ColdEntry::sole), or a static collider or volume: the fields the
    // sync compares are kept here as raw bytes, so an entry whose transform
    // and bytes are as they were costs the sync no look at its records.
    // `watched` is cleared by whatever else can change what the sync would
    // find (a collider attached or taken off, a move asked for, a rebuild).
    const unsigned char* bodyFields = nullptr;   // the Rigidbody's, from `mass` on
    const unsigned char* shapeFields = nullptr;  // the collider's, from `isTrigger` to its end
    btBroadphaseProxy* proxy = nullptr;          // the object's, while in the world
    std::uint8_t shapeBytes = 0;
    bool watched = false;
    bool movedLast = false;  // the last sync found it moved
    EntryKind kind = EntryKind::Static;
    std::uint16_t flags = 0;
    unsigned char bodyCopy[kBodyFieldBytes] = {};
    unsigned char shapeCopy[kShapeFieldBytes] = {};
};
static_assert(sizeof(HotEntry) == 192);

// Touched when an entry is built, rebuilt or a hit is mapped back to a collider.
struct ColdEntry {
    // Its one collider (RecAt(entry, -1)) and what the volume events read of
    // it, so a touching pair is listed without a look at records or colliders.
    Collider* oneCollider = nullptr;
    std::uint32_t oneId = 0;
    bool oneTrigger = false;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;  // of a compound shape
    ColliderRec* single = nullptr;      // static, trigger and controller entries
    BodyRec* body = nullptr;            // body entries
    ColliderRec* sole = nullptr;        // a watched body's one solid collider (HotEntry)
    std::vector<ColliderRec*> members;  // a body's solid colliders, by compound child
    glm::vec3 offset{0.0f};  // Bullet origin (a body's centre of mass) in the source's frame, m
    // A box shape's half extents with its margin, kept here so a mover set
    // aside has its bounds worked out without a read of its shape.
    btVector3 boxHalf{0, 0, 0};
    bool box = false;
};

struct ColliderRec {
    Collider* collider = nullptr;
    std::size_t index = 0;        // in Impl::colliders
    BodyRec* body = nullptr;      // the body it moves with, once placed
    int entry = -1;               // -1 while waiting to be placed
    int child = -1;               // member index in a body entry
    bool pending = false;         // in Impl::toPlace
    bool trigger = false;         // isTrigger as placed
    ColliderShape shape;          // as placed: the object's frame, scaled
    glm::vec3 relPosition{0.0f};  // a member on another object: its pose in the body object's frame
    glm::quat relRotation{1, 0, 0, 0};
    std::uint64_t relVersion = 0;    // its object's pose version when relPosition was last checked
    int touches = 0;                 // entries of Impl::touching that name it
    glm::vec3 inBodyPosition{0.0f};  // a member: its shape's pose relative to the Bullet body
    glm::quat inBodyRotation{1, 0, 0, 0};
};

struct BodyParams {
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true, isKinematic = false;
    int constraints = 0;
    bool operator==(const BodyParams&) const = default;
};

struct BodyRec {
    Rigidbody* body = nullptr;
    std::size_t index = 0;  // in Impl::bodies
    int entry = -1;
    bool pending = false;  // in Impl::bodiesToPlace
    bool rebuild = false;  // shape or kind to be built again at the next sync
    BodyParams applied;
    std::vector<ColliderRec*> attached;  // members and volumes that follow it
    bool movePending = false, rotatePending = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1, 0, 0, 0};
};

// A touching volume pair, ordered by collider id.
struct Touch {
    std::uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
};

struct Impl;

// Bullet's pair cache, with each proxy's partners indexed as well: taking an
// object out of the world then touches its own pairs only, where the plain
// cache walks every pair in the world (twice) for it.
class PairCache : public btHashedOverlappingPairCache {
  public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    const std::vector<btBroadphaseProxy*>* PartnersOf(const btBroadphaseProxy* proxy) const {
        auto it = partners_.find(proxy);
        return it == partners_.end() ? nullptr : &it->second;
    }
    Impl* impl = nullptr;

  private:
    void Unlink(const btBroadphaseProxy* from, const btBroadphaseProxy* to);
    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

// Bullet's world, but a sleeping body skips the motion prediction (it has no
// velocity to predict with) and a body leaves in constant time (its slot in
// the body list is kept in its second user index).
// Bullet's islands, but the union over the step's pairs turns away a pair
// with a volume from its proxies alone (a volume never joins an island), so
// the walkers' thousands of volume pairs cost no read of their objects.
class IslandManager : public btSimulationIslandManager {
  public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::addRigidBody;
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config);
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // Out of (and back into) the per-step object and body lists, in constant
    // time; the broadphase proxy and its pairs are left alone.
    void Withdraw(btCollisionObject* o);
    void Restore(btCollisionObject* o);
    // The bodies Bullet steps: awake and kinematic ones, and sleepers not parked.
    btAlignedObjectArray<btRigidBody*>& steppedBodies() { return m_nonStaticRigidBodies; }
    Impl* impl = nullptr;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Only the kinematic bodies whose save would change something.
    void saveKinematicState(btScalar timeStep) override;
};

// Bullet's tree broadphase, with what code moves (kinematic bodies,
// controllers and the volumes that follow them) in trees of their own. Those
// walk at a steady pace, all at once: in Bullet's dynamic tree every one that
// left its fattened bounds was collided with both whole trees and every
// other walker, and the walkers sat in every pass over the tree. Here a
// mover that leaves its bounds is moved in its own tree and looks only for
// what it can pair with (volumes, static colliders and simulated bodies; other
// movers only when one of the two is a volume), and a simulated body that
// moves in Bullet's tree looks for movers as well.
//
// Bounds are fattened ahead of the motion by half their size for simulated
// bodies and by four sizes for movers, so walkers re-sort every few dozen
// steps; a fatter bound only makes more candidate pairs, which the pair
// filter and the near callback turn away cheaply. A re-sorted mover's leaf
// is put back within the subtree that still holds it.
// A mover's proxy keeps its leaf's bounds beside it (every step asks whether
// the mover is still inside them, and the leaf is elsewhere in memory), and
// the origin its Bullet object is to be given while that is stale.
// Two cache lines: the origin sits in the base's tail padding.
struct alignas(64) MoverProxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    float origin[3] = {0, 0, 0};
    btDbvtVolume fat;
};
static_assert(sizeof(MoverProxy) <= 128);

class Broadphase : public btDbvtBroadphase {
  public:
    static constexpr float kBodyPrediction = 1.0f;
    static constexpr float kMoverPrediction = 8.0f;
    static constexpr int kMoverStage = -1;  // btDbvtProxy::stage of a mover
    explicit Broadphase(btOverlappingPairCache* cache) : btDbvtBroadphase(cache) {
        m_prediction = kBodyPrediction;
    }
    ~Broadphase() override;
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // Every tree, Bullet's and the movers', for a volume.
    void CollideAll(const btDbvtVolume& volume, btDbvt::ICollide& policy);

    btDbvt movers;        // solid ones: kinematic bodies and controllers
    btDbvt moverVolumes;  // volumes that follow a body

  private:
    btDbvt& TreeOf(const btDbvtProxy* p);
    void MoverPairs(btDbvtProxy* p);       // after it moved in its tree
    void PairsWithMovers(btDbvtProxy* p);  // a proxy of Bullet's trees, after it moved
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

class Dispatcher : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, Impl* impl)
        : btCollisionDispatcher(config), impl(impl) {}
    Impl* impl;
};

struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct Impl {
    explicit Impl(World& world);
    ~Impl();

    World& world;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    PairCache pairs;
    Broadphase broadphase{&pairs};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics;
    PairFilter filter;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<HotEntry> hot;
    std::vector<ColdEntry> cold;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<ColliderRec*> toPlace;
    std::vector<BodyRec*> bodiesToPlace;
    std::vector<ColliderRec*> replace;  // scratch of SyncPoses
    bool structureDirty = false;
    bool reresolve = false;     // a body came: colliders may belong to it now
    bool aabbsStale = false;    // dynamic bodies moved since their bounds were refreshed
    btManifoldArray manifolds;  // scratch of the near callback
    // Volume contacts are worked out again only after a step in which a pair
    // with a volume was awake, or an entry came, went or was moved by code.
    bool volumesAwake = false;
    bool volumesDirty = true;
    int parkedBodies = 0;  // body entries parked or not yet refound (kParked, kRefind)

    std::vector<Touch> touching;  // sorted by key
    std::vector<Touch> scratch;
    // Entry pairs with a volume, gathered while Bullet dispatches the step's
    // pairs (Bullet makes no contacts for them): those whose single shapes
    // were found touching there, and those with a compound body, whose
    // colliders UpdateVolumes tests one by one.
    std::vector<std::pair<int, int>> volumePairs;
    std::vector<std::pair<int, int>> compoundPairs;
    std::unordered_map<std::uint64_t, std::pair<Collider*, Collider*>> ignores;
    // Parked bodies that something awake came near: back in Bullet's lists
    // at once, their pairs found again at the next safe point.
    std::vector<int> refind;
    std::vector<int> fresh;       // pairs found again, not yet worked out once
    std::vector<int> working;     // fresh ones being worked out in this step
    std::vector<BodyRec*> moved;  // scratch of WriteBack
    // Kinematic bodies set aside whose velocity must be saved at the next
    // step (moved by MovePosition, turned, or their kind's fields applied).
    std::vector<int> saves;
    std::vector<int> savesNow;  // scratch of SaveAside

    // ---- records (Physics.cpp) ----
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Forget(Collider& c);  // destruction: also drops its ignore pairs
    void AttachBody(Rigidbody& rb);
    void DetachBody(Rigidbody& rb);

    // ---- structure and poses ----
    void SyncStructure();
    void SyncPoses(bool takeMoves);
    void Simulate(float dt);
    btRigidBody* BodyOf(const Rigidbody& rb);  // null while it is not live

    // ---- lookups ----
    bool Pairs(const HotEntry& a, const HotEntry& b) const;
    ColliderRec* RecAt(int entry, int child) const;
    bool Ignored(const Collider& a, const Collider& b) const;
    ColliderShape WorldShapeOf(const ColliderRec& r) const;  // as Bullet has it
    void RefreshAabbs();

    // ---- queries (PhysicsQueries.cpp) ----
    std::vector<RaycastHit> Ray(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                int layerMask, bool hitTriggers, bool all);
    std::vector<Collider*> Overlap(glm::vec3 center, float radius, int layerMask, bool hitTriggers,
                                   const std::function<bool(const SceneObject&)>* keep);

    // ---- character controllers (CharacterController.cpp) ----
    int MoveController(CharacterController& cc, glm::vec3 displacement);

    // ---- entries ----
    int AddEntry(EntryKind kind, SceneObject* source, const void* owner, std::uint16_t flags);
    void RemoveEntry(int i);
    void AddToWorld(int i);
    void RemoveFromWorld(int i);
    void Place(ColliderRec& r);
    void Unplace(ColliderRec& r);
    void PlaceBody(BodyRec& b);
    void BuildStandalone(ColliderRec& r, EntryKind kind, std::uint16_t flags, const void* owner);
    void RebuildStandaloneShape(int i);
    void RebuildBody(BodyRec& b);
    void ApplyParams(BodyRec& b);
    void ApplyMove(BodyRec& b);
    void Unwatch(BodyRec& b);  // its entry is looked at in full at the next sync
    void Watch(int i);
    void KeepOne(int i);  // HotEntry::oneCollider and the rest from the records
    void SetPose(int i, glm::vec3 position, glm::quat rotation);
    // A walker set aside: its pose and bounds taken in without a look at its
    // Bullet object; false when it needs the full SetPose.
    bool PoseAside(int i, glm::vec3 position, glm::quat rotation);
    // Writes a stale mover's pose into its Bullet object (the proxy's
    // client); anything that reads the object of a mover set aside calls it
    // first.
    static void Settle(btBroadphaseProxy& p) {
        if (p.m_collisionFilterGroup & kStaleGroup)
            Flush(*static_cast<btCollisionObject*>(p.m_clientObject), p);
    }
    void Settle(int i) {
        if (btBroadphaseProxy* p = hot[static_cast<std::size_t>(i)].proxy) Settle(*p);
    }
    static void Flush(btCollisionObject& o, btBroadphaseProxy& p);
    void KeepShape(ColdEntry& c);    // after its shape is set: ColdEntry::boxHalf
    void MoverBounds(ColdEntry& c);  // a mover set aside: its bounds, as Bullet makes them
    void WakeAround(const btCollisionObject& o);
    // ---- parking (sleeping and static entries cost nothing per step) ----
    void Park(int i);
    void Unpark(int i);  // a parked body only; its pairs are found at FindPairs
    void FindPairs();
    void ParkSleepers();
    // ---- movers set aside (kAside) ----
    void StepAside(int i);
    void StepIn(int i);
    bool NearSimulated(const btCollisionObject& o) const;  // a simulated body among its pairs
    void SetAsideMovers();
    void SaveKinematic(btRigidBody& body, btScalar dt);
    void SaveAside(btScalar dt);
    void NeedSave(int i);                     // its next save may change its velocity
    btRigidBody* Awake(const Rigidbody& rb);  // BodyOf, taken back in to be woken
    bool SyncEntry(int i, bool takeMoves);    // false when a collider must be placed again
    bool SyncFields(int i, bool takeMoves, bool moved, glm::vec3 p, glm::quat q);
    void WriteBack();
    void UpdateVolumes();
    void Deliver(Collider& self, Collider& other, bool enter);
    std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) const;
    void CheckContent(const ColliderRec& r) const;
    void PurgeTouches(const Collider& c);
    static BodyRec* NearestBody(SceneObject& obj);
};

// Whether two shapes placed in the world touch or lie within `slop` (m) of each other.
bool ShapesTouch(const ColliderShape& a, const ColliderShape& b, float slop);
// The same for two Bullet objects' single shapes where Bullet has them; -1
// when either is a compound (its colliders are then tested one by one).
int ObjectsTouch(const btCollisionObject& a, const btCollisionObject& b, float slop);

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

inline bool InMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

}  // namespace dog::physics
