#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dog {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    // Local values (relative to the parent).
    glm::vec3 localPosition{0.0f};  // m
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1.0f};

    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World values; setters keep the parent as it is.
    glm::mat4 localToWorld() const;
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;  // degrees, world
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const {
        return rotation() * glm::vec3(0, 0, 1);
    }  // +z, left-handed like the scenes
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const {
        return glm::inverse(rotation()) * world;
    }

    void Translate(glm::vec3 delta, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  private:
    SceneObject* owner_;
};

// Rotation helpers shared by movers, cameras and physics.
glm::quat EulerDegrees(glm::vec3 degrees);  // applied z, then x, then y
glm::vec3 ToEulerDegrees(glm::quat q);      // each in [0, 360)
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace dog
