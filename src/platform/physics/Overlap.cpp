// Whether two placed shapes touch, for volume events: exact for spheres,
// capsules and a box against either; two boxes by their separating axes.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace dog::physics {

namespace {

// The shape as Bullet builds it (sizes clamped the same way).
struct Solid {
    ColliderKind kind;
    glm::vec3 center;
    glm::mat3 axes;  // columns: the shape's local axes in the world
    glm::vec3 half;  // box
    float radius;    // sphere, capsule
    glm::vec3 a, b;  // capsule: the cap centres
};

Solid SolidOf(const ColliderShape& s) {
    Solid o;
    o.kind = s.kind;
    o.center = s.center;
    o.axes = glm::mat3_cast(s.rotation);
    o.half = glm::max(glm::abs(s.halfExtents), glm::vec3(kMinSize));
    o.radius = std::max(s.radius, kMinSize);
    o.a = o.b = s.center;
    if (s.kind == ColliderKind::Capsule) {
        glm::vec3 axis = o.axes[std::clamp(s.axis, 0, 2)];
        float h = std::max(s.halfHeight, 0.0f);
        o.a = s.center - axis * h;
        o.b = s.center + axis * h;
    }
    return o;
}

// Distance from a point to a box (0 inside).
float BoxDistance(const Solid& box, glm::vec3 p) {
    glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    glm::vec3 q = glm::max(glm::abs(local) - box.half, glm::vec3(0.0f));
    return glm::length(q);
}

// Closest distance between two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentsDistance(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float kEps = 1e-12f;
    if (a <= kEps && e <= kEps) return glm::length(r);
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::length(p1 + d1 * s - (p2 + d2 * t));
}

// A segment against a box: the distance to a convex set along a segment is
// convex in the segment's parameter, so a golden-section search finds its
// least value (to well under a micrometre for town-sized shapes).
float SegmentBoxDistance(const Solid& box, glm::vec3 a, glm::vec3 b) {
    auto at = [&](float t) { return BoxDistance(box, a + (b - a) * t); };
    constexpr float kG = 0.618033988f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kG * (hi - lo), x2 = lo + kG * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    for (int k = 0; k < 40 && hi - lo > 1e-7f; ++k) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kG * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kG * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Whether a point lies in a box (its faces included).
bool InBox(const Solid& box, glm::vec3 p) {
    glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    return glm::all(glm::lessThanEqual(glm::abs(local), box.half));
}

// Two boxes touch unless some axis separates them by more than `slop`: the
// three faces of each and the nine edge pairs. A box whose centre lies in the
// other cannot be separated on any axis, so most touching pairs (a walker
// well inside a volume) are settled without the fifteen axes.
bool BoxesTouch(const Solid& x, const Solid& y, float slop) {
    if (InBox(x, y.center) || InBox(y, x.center)) return true;
    glm::vec3 d = y.center - x.center;
    auto gap = [&](glm::vec3 axis) {
        float len = glm::length(axis);
        if (len < 1e-6f) return -1.0f;  // parallel edges: the face axes decide
        axis /= len;
        float rx = 0.0f, ry = 0.0f;
        for (int k = 0; k < 3; ++k) {
            rx += x.half[k] * std::abs(glm::dot(x.axes[k], axis));
            ry += y.half[k] * std::abs(glm::dot(y.axes[k], axis));
        }
        return std::abs(glm::dot(d, axis)) - rx - ry;
    };
    for (int k = 0; k < 3; ++k)
        if (gap(x.axes[k]) > slop || gap(y.axes[k]) > slop) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (gap(glm::cross(x.axes[i], y.axes[j])) > slop) return false;
    return true;
}

// Spheres are capsules whose cap centres meet.
bool Round(ColliderKind k) {
    return k != ColliderKind::Box;
}

// The shape Bullet holds, where Bullet has it; false for compounds.
bool SolidOf(const btCollisionObject& o, Solid& out) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& tr = o.getWorldTransform();
    const btMatrix3x3& m = tr.getBasis();
    out.center = ToGlm(tr.getOrigin());
    for (int k = 0; k < 3; ++k) out.axes[k] = ToGlm(m.getColumn(k));
    out.a = out.b = out.center;
    out.half = glm::vec3(0.0f);
    out.radius = 0.0f;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            out.kind = ColliderKind::Box;
            out.half = ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = ColliderKind::Sphere;
            out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(shape);
            out.kind = ColliderKind::Capsule;
            out.radius = c->getRadius();
            glm::vec3 axis = out.axes[c->getUpAxis()] * c->getHalfHeight();
            out.a = out.center - axis;
            out.b = out.center + axis;
            return true;
        }
        default:
            return false;
    }
}

bool SolidsTouch(const Solid& x, const Solid& y, float slop) {
    if (!Round(x.kind) && !Round(y.kind)) return BoxesTouch(x, y, slop);
    if (Round(x.kind) && Round(y.kind))
        return SegmentsDistance(x.a, x.b, y.a, y.b) <= x.radius + y.radius + slop;
    const Solid& box = Round(x.kind) ? y : x;
    const Solid& round = Round(x.kind) ? x : y;
    float d = round.kind == ColliderKind::Sphere ? BoxDistance(box, round.center)
                                                 : SegmentBoxDistance(box, round.a, round.b);
    return d <= round.radius + slop;
}

}  // namespace

int ObjectsTouch(const btCollisionObject& a, const btCollisionObject& b, float slop) {
    Solid x, y;
    if (!SolidOf(a, x) || !SolidOf(b, y)) return -1;
    return SolidsTouch(x, y, slop) ? 1 : 0;
}

bool ShapesTouch(const ColliderShape& s0, const ColliderShape& s1, float slop) {
    return SolidsTouch(SolidOf(s0), SolidOf(s1), slop);
}

}  // namespace dog::physics
