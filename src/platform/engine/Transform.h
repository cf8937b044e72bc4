#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dog {

class SceneObject;

enum class Space { Self, World };

class Transform {
  private:
    // First, so the object's parent link (just before the transform in the
    // object) and everything a pose read checks share the object's first cache
    // lines: a large scene's readers walk their chains from memory.
    SceneObject* owner_;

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
    glm::mat4 localToWorld() const { return matrix(); }
    // A root's pose is its local values; reading it writes nothing, so shared
    // template roots can be read from the loading thread too.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;  // degrees, world
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    // Changes whenever the world pose may have (this transform or an ancestor
    // was written or reparented); never 0. For callers that mirror the pose.
    std::uint64_t poseVersion() const { return pose().version; }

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
    // The world pose, built from the local values and the parent's pose and
    // kept until either changes. The local fields are public, so a read checks
    // them against the copy the pose was built from (and the parent's version)
    // instead of relying on every writer to say so. What a read of a pose
    // still good checks and returns comes first, right behind the locals; the
    // matrix and the scale, which most readers never ask for, come last.
    struct Pose {
        glm::vec3 localPosition{0.0f};  // the locals it was built from
        glm::quat localRotation{1, 0, 0, 0};
        glm::vec3 localScale{1.0f};
        const SceneObject* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: not built yet
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        bool matrixBuilt = false;  // localToWorld is built on first use
        glm::vec3 lossyScale{1.0f};
        glm::mat4 localToWorld{1.0f};
    };
    const Pose& pose() const;
    const Pose& Rebuild(const SceneObject* parent, const Pose* parentPose) const;
    // Most poses are read for position and rotation only (movers, physics):
    // the matrix is made when asked for, from the same values, so its bits
    // are those of building it with the pose.
    const glm::mat4& matrix() const;

    mutable Pose pose_;
};

// Rotation helpers shared by movers, cameras and physics.
glm::quat EulerDegrees(glm::vec3 degrees);  // applied z, then x, then y
glm::vec3 ToEulerDegrees(glm::quat q);      // each in [0, 360)
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace dog
