#pragma once
// A rigid body: the colliders of its object (and of descendants without a body
// of their own) move with it as one.
//
// Dynamic bodies are moved by the simulation and write their pose back to the
// transform after each physics step. Kinematic bodies follow their transform
// (set by code or a play script's `move`): a transform change is a teleport seen
// at the next step; MovePosition / MoveRotation move them there with a velocity,
// so they push dynamic bodies on the way. Field changes are picked up at the next step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

namespace physics {
struct BodyRec;
struct Impl;
}  // namespace physics

enum class ForceMode {
    Force,           // N, spread over the next physics step
    Acceleration,    // m/s², spread over the next step, mass ignored
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, mass ignored
};

// Bits of Rigidbody::constraints: frozen world axes (the numbers scenes use).
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,  // 14
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,  // 112
    kFreezeAll = kFreezePosition | kFreezeRotation,                            // 126
};

class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    float mass = 1.0f;          // kg
    float drag = 0.0f;          // linear slow-down, per second
    float angularDrag = 0.05f;  // rotational slow-down, per second
    bool useGravity = true;
    bool isKinematic = false;       // moved by its transform or MovePosition, not by forces
    int constraints = kFreezeNone;  // RigidbodyConstraints bits

    bool freezesPosition(int axis) const {
        return constraints & (kFreezePositionX << axis);
    }  // axis 0 x, 1 y, 2 z
    bool freezesRotation(int axis) const { return constraints & (kFreezeRotationX << axis); }

    glm::vec3 velocity() const;  // m/s
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(glm::vec3 w);

    // Ignored by kinematic bodies. Wakes the body.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);  // world frame
    void AddRelativeForce(glm::vec3 force,
                          ForceMode mode = ForceMode::Force);  // the object's frame
    // Takes the body there at the next physics step (the object's pivot and rotation).
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    // A sleeping body stays still until something touches it, a force reaches it or WakeUp.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Rigidbody>& t);

  private:
    friend struct physics::Impl;
    physics::Impl* impl() const;       // null before the first body or collider
    physics::BodyRec* rec_ = nullptr;  // set while the physics world holds it
    glm::vec3 velocity_{0.0f};         // kept while no simulated body exists
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace dog
