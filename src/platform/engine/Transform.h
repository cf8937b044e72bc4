#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <atomic>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dog {

class SceneObject;

enum class Space { Self, World };

// The object's parent link (SceneObject::parent_ refers to it) and the version
// of the pose built under it, side by side: a new parent drops the pose.
class ParentLink {
  public:
    ParentLink() = default;
    ParentLink(const ParentLink&) = delete;
    ParentLink& operator=(const ParentLink&) = delete;
    ParentLink& operator=(SceneObject* p) {
        if (p != object_) {
            object_ = p;
            version_ = 0;
        }
        return *this;
    }
    operator SceneObject*() const { return object_; }
    SceneObject* operator->() const { return object_; }

  private:
    friend class Transform;
    SceneObject* object_ = nullptr;
    // From one counter for all transforms: a pose built after its parent's
    // has the greater number, and a parent rebuilt since has one greater
    // still. 0: not built yet.
    mutable std::uint64_t version_ = 0;
};

// The fields are laid out for the pose check, which reads them from memory
// in a large scene: everything a check compares (the locals, the copy the
// cached pose was built from, the parent link and the version) and the cached
// pose fill the object's first two cache lines; the owner, the lossy scale and
// the matrix, which most readers never ask for, come after.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    // Local values (relative to the parent).
    glm::vec3 localPosition{0.0f};  // m
    glm::quat localRotation{1, 0, 0, 0};

  private:
    // The world pose, built from the local values and the parent's pose and
    // kept until either changes. The local fields are public, so a read checks
    // them against the copy the pose was built from (and the parent's pose)
    // instead of relying on every writer to say so. A position or rotation
    // does not depend on the own scale, so reading one checks position and
    // rotation only; everything else (scale, matrix, version, a child's check
    // of its parent) checks all three.
    mutable glm::vec3 builtPosition_{0.0f};
    mutable glm::quat builtRotation_{1, 0, 0, 0};
    friend class SceneObject;
    ParentLink link_;
    mutable glm::vec3 position_{0.0f};
    mutable glm::quat rotation_{1, 0, 0, 0};

  public:
    glm::vec3 localScale{1.0f};

  private:
    mutable glm::vec3 builtScale_{1.0f};
    SceneObject* owner_;

  public:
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
    std::uint64_t poseVersion() const {
        Check(true);
        return link_.version_;
    }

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
    // Makes the cached pose current; `withScale` false for a position or
    // rotation read.
    void Check(bool withScale) const;
    void Rebuild(const Transform* parent) const;
    // Most poses are read for position and rotation only (movers, physics):
    // the matrix is made when asked for, from the same values, so its bits
    // are those of building it with the pose.
    const glm::mat4& matrix() const;

    struct Cold {
        glm::vec3 lossyScale{1.0f};
        bool matrixBuilt = false;  // localToWorld is built on first use
        glm::mat4 localToWorld{1.0f};
    };
    mutable Cold cold_;
};

// Set by every world pose read of a child transform; the frame loop clears it
// around a hook to learn which components read poses, and fetches their
// objects ahead. A hint only: a read on another thread (a scene
// loading) may set it too.
inline std::atomic<bool> gPoseRead{false};

// Rotation helpers shared by movers, cameras and physics.
glm::quat EulerDegrees(glm::vec3 degrees);  // applied z, then x, then y
glm::vec3 ToEulerDegrees(glm::quat q);      // each in [0, 360)
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace dog
