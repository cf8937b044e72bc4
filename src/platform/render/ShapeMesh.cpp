#include "platform/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace dog {
namespace {

using Index = std::uint16_t;

Index Next(const ShapeMeshData& m) {
    return static_cast<Index>(m.vertices.size());
}

// A quad a b c d (counter-clockwise seen from the side `n` points to).
void Quad(ShapeMeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    Index i = Next(m);
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n, 0});
    m.indices.insert(m.indices.end(),
                     {i, Index(i + 1), Index(i + 2), i, Index(i + 2), Index(i + 3)});
}

// Two triangles over four vertex indices, wound so their cross product faces
// the same way as the given one; fixes winding whatever order rings were made in.
void Face(ShapeMeshData& m, Index a, Index b, Index c, glm::vec3 outward) {
    // A capsule's hemispheres sit apart when drawn; judge the band between them that way.
    auto at = [&](Index i) { return m.vertices[i].position + glm::vec3(0, m.vertices[i].cap, 0); };
    glm::vec3 pa = at(a), pb = at(b), pc = at(c);
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void Box(ShapeMeshData& m) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            if (s < 0) std::swap(u, v);  // keeps cross(u, v) along n
            glm::vec3 c = n * h;
            Quad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
}

void Plane(ShapeMeshData& m) {
    const float h = 0.5f;
    // Seen from +y: x right, z away; cross((1,0,0), (0,0,-1)) = +y.
    Quad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
}

// Rings of a UV sphere of `radius` from the top pole down; `cap` marks the
// hemispheres of a capsule (the equator ring is made twice, once for each).
void Sphere(ShapeMeshData& m, float radius, int slices, bool capsule) {
    // Even, so a ring sits on the equator; rounded up, so six slices still
    // make a ball and not a spinning top.
    const int stacks = (std::max(2, slices / 2) + 1) & ~1;
    std::vector<int> ringStart;
    std::vector<float> ringCap;
    for (int i = 0; i <= stacks; ++i) {
        float phi = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(stacks);
        int copies = (capsule && i == stacks / 2) ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            float cap =
                capsule ? (i < stacks / 2 || (i == stacks / 2 && k == 0) ? 1.0f : -1.0f) : 0.0f;
            ringStart.push_back(static_cast<int>(m.vertices.size()));
            ringCap.push_back(cap);
            for (int j = 0; j <= slices; ++j) {
                float theta =
                    glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
                glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                            std::sin(phi) * std::sin(theta));
                m.vertices.push_back({n * radius, n, cap});
            }
        }
    }
    for (std::size_t r = 0; r + 1 < ringStart.size(); ++r)
        for (int j = 0; j < slices; ++j) {
            Index a = static_cast<Index>(ringStart[r] + j), b = static_cast<Index>(a + 1);
            Index c = static_cast<Index>(ringStart[r + 1] + j), d = static_cast<Index>(c + 1);
            // Outward is the average normal; on the capsule band it is horizontal.
            glm::vec3 out = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal +
                            m.vertices[d].normal;
            bool poleTop = r == 0, poleBottom = r + 2 == ringStart.size();
            if (!poleTop) Face(m, a, b, d, out);
            if (!poleBottom) Face(m, a, d, c, out);
        }
}

void Cylinder(ShapeMeshData& m, int slices) {
    const float r = 0.5f, h = 0.5f;
    Index side = Next(m);
    for (int j = 0; j <= slices; ++j) {
        float theta = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
        glm::vec3 n(std::cos(theta), 0, std::sin(theta));
        m.vertices.push_back({n * r + glm::vec3(0, h, 0), n, 0});
        m.vertices.push_back({n * r - glm::vec3(0, h, 0), n, 0});
    }
    for (int j = 0; j < slices; ++j) {
        Index a = static_cast<Index>(side + 2 * j), b = static_cast<Index>(a + 1);
        Index c = static_cast<Index>(a + 2), d = static_cast<Index>(a + 3);
        glm::vec3 out = m.vertices[a].normal + m.vertices[c].normal;
        Face(m, a, b, d, out);
        Face(m, a, d, c, out);
    }
    for (float s : {1.0f, -1.0f}) {
        glm::vec3 n(0, s, 0);
        Index centre = Next(m);
        m.vertices.push_back({n * h, n, 0});
        for (int j = 0; j <= slices; ++j) {
            float theta = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
            m.vertices.push_back(
                {glm::vec3(std::cos(theta) * r, s * h, std::sin(theta) * r), n, 0});
        }
        for (int j = 0; j < slices; ++j)
            Face(m, centre, static_cast<Index>(centre + 1 + j), static_cast<Index>(centre + 2 + j),
                 n);
    }
}

// Flat-shaded sides meet the tip in one vertex per slice, so no triangle is
// degenerate and each side keeps its own slope normal.
void Cone(ShapeMeshData& m, int slices) {
    const float r = 0.5f, h = 0.5f;
    auto around = [&](float t) {
        float theta = glm::two_pi<float>() * t / static_cast<float>(slices);
        return glm::vec3(std::cos(theta), 0, std::sin(theta));
    };
    for (int j = 0; j < slices; ++j) {
        const float fj = static_cast<float>(j);
        glm::vec3 a = around(fj), b = around(fj + 1), mid = around(fj + 0.5f);
        // Slope normal of a cone of radius r and height 2h: (cos, r / 2h, sin).
        glm::vec3 n = glm::normalize(glm::vec3(mid.x, r / (2 * h), mid.z));
        Index i = Next(m);
        m.vertices.push_back({glm::vec3(0, h, 0), n, 0});
        m.vertices.push_back(
            {a * r - glm::vec3(0, h, 0), glm::normalize(glm::vec3(a.x, 0.5f, a.z)), 0});
        m.vertices.push_back(
            {b * r - glm::vec3(0, h, 0), glm::normalize(glm::vec3(b.x, 0.5f, b.z)), 0});
        Face(m, i, static_cast<Index>(i + 1), static_cast<Index>(i + 2), n);
    }
    const glm::vec3 down(0, -1, 0);
    Index centre = Next(m);
    m.vertices.push_back({glm::vec3(0, -h, 0), down, 0});
    for (int j = 0; j <= slices; ++j)
        m.vertices.push_back({around(static_cast<float>(j)) * r - glm::vec3(0, h, 0), down, 0});
    for (int j = 0; j < slices; ++j)
        Face(m, centre, static_cast<Index>(centre + 1 + j), static_cast<Index>(centre + 2 + j),
             down);
}

void Tri(ShapeMeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
    Index i = Next(m);
    for (glm::vec3 p : {a, b, c}) m.vertices.push_back({p, n, 0});
    Face(m, i, static_cast<Index>(i + 1), static_cast<Index>(i + 2), n);
}

void Wedge(ShapeMeshData& m) {
    const float h = 0.5f;
    // Base corners (x, z) at y = -h and the ridge ends at y = +h, z = 0.
    glm::vec3 bl(-h, -h, -h), br(h, -h, -h), fl(-h, -h, h), fr(h, -h, h);
    glm::vec3 rl(-h, h, 0), rr(h, h, 0);
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        Index i = Next(m);
        for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n, 0});
        Face(m, i, static_cast<Index>(i + 1), static_cast<Index>(i + 2), n);
        Face(m, i, static_cast<Index>(i + 2), static_cast<Index>(i + 3), n);
    };
    quad(bl, br, fr, fl, {0, -1, 0});
    quad(bl, br, rr, rl, glm::normalize(glm::vec3(0, 1, -1)));
    quad(fl, fr, rr, rl, glm::normalize(glm::vec3(0, 1, 1)));
    Tri(m, bl, fl, rl, {-1, 0, 0});
    Tri(m, br, fr, rr, {1, 0, 0});
}

}  // namespace

ShapeMeshData BuildShapeMesh(ShapeKind kind, int segments) {
    segments = std::clamp(segments, 3, 128);
    ShapeMeshData m;
    switch (kind) {
        case ShapeKind::Box:
            Box(m);
            break;
        case ShapeKind::Plane:
            Plane(m);
            break;
        case ShapeKind::Sphere:
            Sphere(m, 0.5f, segments, false);
            break;
        case ShapeKind::Capsule:
            Sphere(m, 1.0f, segments, true);
            break;
        case ShapeKind::Cylinder:
            Cylinder(m, segments);
            break;
        case ShapeKind::Cone:
            Cone(m, segments);
            break;
        case ShapeKind::Wedge:
            Wedge(m);
            break;
    }
    return m;
}

}  // namespace dog
