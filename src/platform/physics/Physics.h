#pragma once
// Physics on Bullet: the world system behind colliders, rigid bodies and
// character controllers, the ray, line and sphere queries and the volume events.
// Reach it with `world.System<PhysicsWorld>()`.
//
// Each physics step (Simulate, after every OnPhysicsStep): transforms moved by
// code since the last step are taken in (kinematic movers, `move` in scripts,
// static colliders), the simulation runs, dynamic bodies write their pose back,
// then volume events are delivered.
//
// Volume events. A pair of colliders is watched when one of them is a trigger
// and either one moves with a Rigidbody or is a CharacterController; colliders
// of the same body or object never pair. When a watched pair starts or stops
// touching, OnVolumeEnter / OnVolumeExit(other) runs once on every live
// component of each collider's object (and of its body's object, if that is
// another one). Exits are delivered before enters.
//   - A contact ends without an exit when either collider is disabled, its
//     object deactivated or destroyed; when it is back and still touching, the
//     next step delivers a fresh enter. The game relies on this: a goal volume
//     counts every entry, an attack volume switched off and on again must see
//     the enemy it still touches, and a pick-up that hides itself must not hear
//     from the player again.
//   - A pair that stops qualifying while both stay enabled (trigger flag
//     cleared, body removed, the pair ignored) ends with an exit.
//   - Touching is sampled once a step: a teleport into a volume is an enter at
//     the next step, one through it between two steps is nothing.
//
// Queries see colliders where the last physics step left them (plus colliders
// enabled since, at their current pose); call SyncTransforms() after moving
// objects in code to query them at once. A ray or line that starts inside a
// collider does not hit it. Queries have no collider of their own, so ignore
// pairs do not apply to them; layer masks do (bit n = layer n, see LayerMask()).
//
// Ownership: the world owns this system. It keeps pointers to enabled colliders
// and bodies only; each takes itself out when it is disabled or destroyed.
// Colliders in results are valid until the end of the frame.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/World.h"

namespace dog {

class Collider;
class Rigidbody;
class CharacterController;
class TypeRegistry;
namespace physics {
struct Impl;
}

constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   // m, world
    glm::vec3 normal{0.0f};  // surface normal at the point, world
    float distance = 0.0f;   // m from the origin
};

class PhysicsWorld : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;  // m/s², default (0, -9.81, 0)
    void SetGravity(glm::vec3 g);

    // The nearest collider along the ray within maxDistance (m; kUnlimited allowed).
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                 RaycastHit& out, bool hitTriggers = false);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       int layerMask, bool hitTriggers = false);
    // The first collider between two points.
    bool Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& out,
                  int layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    // Every collider touching the sphere, the surface included (to within 0.1 mm).
    // Triggers count unless told otherwise. Order: as the broadphase finds them.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, int layerMask = kAllLayers,
                                         bool hitTriggers = true);
    // The same, keeping only colliders whose object `keep` accepts; it is
    // asked before anything else is read of a candidate, so a search for a
    // few tagged objects over a crowded area costs little per bystander.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                         const std::function<bool(const SceneObject&)>& keep,
                                         int layerMask = kAllLayers, bool hitTriggers = true);

    // Solid contacts and volume events between the two stop (or resume). Kept
    // until either collider is destroyed, through disabling and deactivation.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

    // Takes in every transform moved since the last physics step, for queries.
    void SyncTransforms();

    void Simulate(float fixedStep) override;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    std::unique_ptr<physics::Impl> impl_;
};

// Registers Collider (abstract), BoxCollider, SphereCollider, CapsuleCollider,
// Rigidbody, CharacterController and the ForceMode enum.
void RegisterPhysics(TypeRegistry& registry);

}  // namespace dog
