#pragma once
// Colliders: a box, a sphere or a capsule on a scene object, solid or a
// trigger volume. The object's layer is the collider's physics layer.
//
// A collider belongs to the nearest enabled Rigidbody on its own object or an
// ancestor and moves with it; without one it is static, but still follows its
// transform when code moves it (seen at the next physics step). Volume events
// and queries: see Physics.h.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Rigidbody;
class PhysicsWorld;
namespace physics {
struct ColliderRec;
struct Impl;
}  // namespace physics

enum class ColliderKind : std::uint8_t { Box, Sphere, Capsule };

// A shape placed in space: in the object's frame with its scale applied
// (localShape) or in the world (worldShape).
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;
    glm::vec3 center{0.0f};  // m
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 halfExtents{0.5f};  // box, m
    float radius = 0.0f;          // sphere and capsule, m
    float halfHeight = 0.0f;      // capsule: half the distance between the cap centres, m
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z of `rotation`

    bool operator==(const ColliderShape&) const = default;
    // Distance from `p` to the surface; 0 or less when `p` is inside.
    float DistanceTo(glm::vec3 p) const;
};

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f}, max{0.0f};  // m
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;  // a volume: reports enter/exit, never blocks
    glm::vec3 center{0.0f};  // m, in the object's local space

    // The enabled Rigidbody this collider moves with (own object or nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape, from the transform as it is now.
    Bounds bounds() const;
    // The shape in the object's frame, scaled by `scale` (the object's lossy scale).
    virtual ColliderShape localShape(glm::vec3 scale) const = 0;
    // The shape in the world, from the transform as it is now.
    virtual ColliderShape worldShape() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Collider>& t);

  private:
    friend struct physics::Impl;
    friend class PhysicsWorld;
    std::uint32_t id_;                     // unique for the process; orders volume pairs
    physics::ColliderRec* rec_ = nullptr;  // set while the physics world holds it
    int ignorePairs_ = 0;                  // ignore pairs naming this collider
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // m, along the object's axes
    ColliderShape localShape(glm::vec3 scale) const override;
    static void Describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // m
    ColliderShape localShape(glm::vec3 scale) const override;
    static void Describe(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // m
    float height = 2.0f;  // m, end to end including the caps
    int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z
    ColliderShape localShape(glm::vec3 scale) const override;
    static void Describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace dog
