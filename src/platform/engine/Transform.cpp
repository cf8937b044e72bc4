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
static_assert(2 * sizeof(glm::vec3) + sizeof(glm::quat) == 40 && alignof(glm::quat) == 4);

std::uint64_t Word(const void* p, int i) {
    std::uint64_t w;
    std::memcpy(&w, static_cast<const char*>(p) + 8 * i, sizeof w);
    return w;
}

bool SameLocals(const glm::vec3* a, const glm::vec3* b) {
    return ((Word(a, 0) ^ Word(b, 0)) | (Word(a, 1) ^ Word(b, 1)) | (Word(a, 2) ^ Word(b, 2)) |
            (Word(a, 3) ^ Word(b, 3)) | (Word(a, 4) ^ Word(b, 4))) == 0;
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
    SceneObject* p = owner_->parent_;
    return p ? &p->transform_ : nullptr;
}

glm::vec3 Transform::position() const {
    return owner_->parent_ ? pose().position : localPosition;
}
glm::quat Transform::rotation() const {
    return owner_->parent_ ? pose().rotation : localRotation;
}
glm::vec3 Transform::lossyScale() const {
    return owner_->parent_ ? pose().lossyScale : localScale;
}

glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
    localRotation = EulerDegrees(d);
}

// Every value is computed exactly as an uncached walk up the parent chain
// would, so caching changes no bit of any result. Versions come from one
// counter for all transforms, so a parent replaced by another (even at the
// same address) never passes for the one a pose was built from.
const Transform::Pose& Transform::pose() const {
    const SceneObject* p = owner_->parent_;
    const Pose* pp = p ? &p->transform_.pose() : nullptr;
    const Pose& c = pose_;
    if (c.version != 0 && c.parent == p && (!pp || c.parentVersion == pp->version) &&
        SameLocals(&localPosition, &c.localPosition)) [[likely]]
        return c;
    return Rebuild(p, pp);
}

const Transform::Pose& Transform::Rebuild(const SceneObject* p, const Pose* pp) const {
    static std::atomic<std::uint64_t> versions{0};
    Pose& c = pose_;
    c.localPosition = localPosition;
    c.localRotation = localRotation;
    c.localScale = localScale;
    c.parent = p;
    c.parentVersion = pp ? pp->version : 0;
    c.matrixBuilt = false;
    if (pp) {
        c.position = glm::vec3(p->transform_.matrix() * glm::vec4(localPosition, 1.0f));
        c.rotation = pp->rotation * localRotation;
        c.lossyScale = pp->lossyScale * localScale;
    } else {
        c.position = localPosition;
        c.rotation = localRotation;
        c.lossyScale = localScale;
    }
    c.version = versions.fetch_add(1, std::memory_order_relaxed) + 1;
    return c;
}

const glm::mat4& Transform::matrix() const {
    const Pose& c = pose();
    if (!c.matrixBuilt) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), c.localPosition) *
                      glm::mat4_cast(c.localRotation) * glm::scale(glm::mat4(1.0f), c.localScale);
        // The parent's pose is the one this was built from: pose() just checked.
        pose_.localToWorld = c.parent ? c.parent->transform_.matrix() * m : m;
        pose_.matrixBuilt = true;
    }
    return c.localToWorld;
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
