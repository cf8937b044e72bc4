#include "platform/engine/Transform.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneObject.h"

namespace dog {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

// The three locals, bit for bit as a memcmp would, in five word compares:
// this runs for every ancestor on every pose read.
static_assert(sizeof(glm::vec3) == 12 && sizeof(glm::quat) == 16 && alignof(glm::quat) == 4);

std::uint64_t Word(const void* p, int i) {
    std::uint64_t w;
    std::memcpy(&w, static_cast<const char*>(p) + 8 * i, sizeof w);
    return w;
}
std::uint32_t Tail(const void* p) {
    std::uint32_t w;
    std::memcpy(&w, static_cast<const char*>(p) + 24, sizeof w);
    return w;
}

// A position and rotation (28 bytes, side by side) against the copy beside
// them, bit for bit as a memcmp would, in registers: this runs for every
// ancestor on every pose read.
bool SamePlacement(const glm::vec3* a, const glm::vec3* b) {
    return ((Word(a, 0) ^ Word(b, 0)) | (Word(a, 1) ^ Word(b, 1)) | (Word(a, 2) ^ Word(b, 2)) |
            (Tail(a) ^ Tail(b))) == 0;
}
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

// Scenes give Euler angles as z, then x, then y about the world axes.
glm::quat EulerDegrees(glm::vec3 d) {
    glm::quat qx = glm::angleAxis(d.x * kDeg, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(d.y * kDeg, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 ToEulerDegrees(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f)
        x = glm::cross(glm::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Transform* Transform::parent() const {
    return link_.object_ ? &link_.object_->transform_ : nullptr;
}

glm::vec3 Transform::position() const {
    if (!link_.object_) return localPosition;
    gPoseRead.store(true, std::memory_order_relaxed);
    Check(false);
    return position_;
}
glm::quat Transform::rotation() const {
    if (!link_.object_) return localRotation;
    gPoseRead.store(true, std::memory_order_relaxed);
    Check(false);
    return rotation_;
}
glm::vec3 Transform::lossyScale() const {
    if (!link_.object_) return localScale;
    Check(true);
    return cold_.lossyScale;
}

glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
    localRotation = EulerDegrees(d);
}

// Every value is computed exactly as an uncached walk up the parent chain
// would, so caching changes no bit of any result. A pose is good while it was
// built from the present locals, after its parent's pose was; since versions
// come from one counter for all transforms, a parent rebuilt since has a newer
// number, and a new parent link clears the version.
void Transform::Check(bool withScale) const {
    const Transform* p = parent();
    if (p) p->Check(true);
    const std::uint64_t v = link_.version_;
    if (v != 0 && (!p || v > p->link_.version_) && SamePlacement(&localPosition, &builtPosition_) &&
        (!withScale || SameScale(localScale, builtScale_))) [[likely]]
        return;
    Rebuild(p);
}

void Transform::Rebuild(const Transform* p) const {
    static std::atomic<std::uint64_t> versions{0};
    builtPosition_ = localPosition;
    builtRotation_ = localRotation;
    builtScale_ = localScale;
    cold_.matrixBuilt = false;
    if (p) {
        position_ = glm::vec3(p->matrix() * glm::vec4(localPosition, 1.0f));
        rotation_ = p->rotation_ * localRotation;
        cold_.lossyScale = p->cold_.lossyScale * localScale;
    } else {
        position_ = localPosition;
        rotation_ = localRotation;
        cold_.lossyScale = localScale;
    }
    link_.version_ = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

const glm::mat4& Transform::matrix() const {
    Check(true);
    if (!cold_.matrixBuilt) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), builtPosition_) *
                      glm::mat4_cast(builtRotation_) * glm::scale(glm::mat4(1.0f), builtScale_);
        // The parent's pose is the one this was built from: Check just made sure.
        const Transform* p = parent();
        cold_.localToWorld = p ? p->matrix() * m : m;
        cold_.matrixBuilt = true;
    }
    return cold_.localToWorld;
}

void Transform::SetPosition(glm::vec3 world) {
    if (Transform* p = parent())
        localPosition = p->InverseTransformPoint(world);
    else
        localPosition = world;
}

void Transform::SetRotation(glm::quat q) {
    if (Transform* p = parent())
        localRotation = glm::normalize(glm::inverse(p->rotation()) * q);
    else
        localRotation = glm::normalize(q);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(glm::vec3 d) {
    SetRotation(EulerDegrees(d));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(matrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(matrix()) * glm::vec4(world, 1.0f));
}

void Transform::Translate(glm::vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat r = EulerDegrees(eulerDegrees);
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    glm::quat r = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

}  // namespace dog
