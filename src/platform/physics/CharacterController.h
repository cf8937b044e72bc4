#pragma once
// A character controller: an upright capsule moved by code, not by forces. Move
// goes as far as it can at once, sliding along walls and stepping up ledges;
// dynamic bodies bump into it, trigger volumes report it like a body, queries hit it.
// It is a Collider (isTrigger is ignored: it is always solid).
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace dog {

// What the last Move touched (bits).
enum CollisionFlags : std::uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
  public:
    float radius = 0.5f;       // m
    float height = 2.0f;       // m, end to end including the caps
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall
    float stepOffset = 0.3f;   // m; ledges up to this height are climbed

    // Moves by `displacement` (m, world) at once; returns CollisionFlags bits.
    // Does nothing on a controller that is not enabled and active.
    int Move(glm::vec3 displacement);
    // Walks at `speed` (m/s; its y is ignored) for this frame's time, falling under gravity.
    // Returns whether it is grounded afterwards.
    bool SimpleMove(glm::vec3 speed);

    bool isGrounded() const {
        return (flags_ & kCollidedBelow) != 0;
    }  // touched ground in the last move
    int collisionFlags() const { return flags_; }
    glm::vec3 velocity() const { return velocity_; }  // m/s over the last move

    ColliderShape localShape(glm::vec3 scale) const override;
    ColliderShape worldShape() const override;  // stays upright whatever the object's rotation
    static void Describe(TypeBuilder<CharacterController>& t);

  private:
    friend struct physics::Impl;
    int flags_ = kCollidedNone;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;  // m/s, SimpleMove's gravity
};

}  // namespace dog
