// Unit meshes of the shape kinds: sizes, bounds, and triangles facing out.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "platform/render/ShapeMesh.h"

namespace dog {
namespace {

// Builds unit meshes at various slice counts and checks their size, bounds, normals and winding.
// SizeAndBounds runs once per MeshCase row, while the other two tests build their own meshes. Rows
// are filled by position, so the order of the fields here must match the table. A capsule is
// stored as one unit ball whose vertices carry a cap sign, which tells the half they belong to.
struct MeshCase {
    ShapeKind kind;
    int segments;
    // A sphere of 24 slices and 12 stacks has 13 rings of 25 vertices, the seam being doubled:
    // 325. Its 2 * 12 * 24 triangles lose 2 * 24 that would collapse at the poles: 528.
    std::size_t vertices, triangles;
    // These bound the actual vertices, not the ideal round shape: three slices put rim points at
    // 0, 120 and 240 degrees, so x starts at 0.5 * cos 120 = -0.25.
    glm::vec3 lo, hi;  // bounds of the positions
};

class ShapeMeshTest : public ::testing::TestWithParam<MeshCase> {};

// Round shapes at 24 slices: a sphere of 12 stacks, the capsule's equator
// ring doubled, a cylinder's side band and two fans; at 3 slices a sphere is
// two three-sided pyramids.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeMeshTest,
    ::testing::Values(MeshCase{ShapeKind::Box, 24, 24, 12, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      MeshCase{ShapeKind::Plane, 24, 4, 2, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      MeshCase{ShapeKind::Sphere, 24, 13 * 25, 2 * 12 * 24 - 2 * 24,
                               glm::vec3(-0.5f), glm::vec3(0.5f)},
                      MeshCase{ShapeKind::Capsule, 24, 14 * 25, 2 * 13 * 24 - 2 * 24,
                               glm::vec3(-1.0f), glm::vec3(1.0f)},
                      MeshCase{ShapeKind::Cylinder, 24, 2 * 25 + 2 * 26, 4 * 24, glm::vec3(-0.5f),
                               glm::vec3(0.5f)},
                      MeshCase{ShapeKind::Cone, 24, 3 * 24 + 26, 2 * 24, glm::vec3(-0.5f),
                               glm::vec3(0.5f)},
                      MeshCase{ShapeKind::Wedge, 24, 18, 8, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      MeshCase{ShapeKind::Sphere,
                               3,
                               3 * 4,
                               2 * 3,
                               {-0.25f, -0.5f, -0.4330127f},
                               {0.5f, 0.5f, 0.4330127f}}));

TEST_P(ShapeMeshTest, SizeAndBounds) {
    const MeshCase& c = GetParam();
    ShapeMeshData m = BuildShapeMesh(c.kind, c.segments);
    EXPECT_EQ(m.vertices.size(), c.vertices);
    // Stops on a stray index, which the division below would round away.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.indices.size() / 3, c.triangles);
    // Starts inside out so that the first vertex sets both ends.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.lo[a], 1e-5f) << "axis " << a;
        EXPECT_NEAR(hi[a], c.hi[a], 1e-5f) << "axis " << a;
    }
    for (auto i : m.indices) EXPECT_LT(i, m.vertices.size());
}

// The renderer culls by winding, so every triangle must turn the same way
// relative to its normals; the capsule is judged with its halves apart, as drawn.
TEST(ShapeMesh, TrianglesFaceOutwards) {
    for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Plane, ShapeKind::Sphere, ShapeKind::Capsule,
                           ShapeKind::Cylinder, ShapeKind::Cone, ShapeKind::Wedge})
        for (int segments : {3, 8, 24}) {
            ShapeMeshData m = BuildShapeMesh(kind, segments);
            // Moves each vertex by its cap along y. Without this the capsule's two equator rings
            // would coincide and the band between them would have no area, failing the degenerate
            // check below.
            auto at = [&](std::uint16_t i) {
                return m.vertices[i].position + glm::vec3(0, m.vertices[i].cap, 0);
            };
            for (std::size_t t = 0; t < m.indices.size(); t += 3) {
                auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
                // The length is twice the triangle's area, so zero means repeated or collinear
                // corners; the direction follows the winding.
                glm::vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
                ASSERT_GT(glm::length2(n), 0.0f)
                    << "degenerate triangle " << t / 3 << " of kind " << int(kind);
                // Only the sign of the dot product matters, so the sum needs no normalising.
                // Adding all three corners allows for smooth normals that lean away from the flat
                // face.
                glm::vec3 normals =
                    m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
                EXPECT_GT(glm::dot(n, normals), 0.0f)
                    << "triangle " << t / 3 << " of kind " << int(kind) << " at " << segments
                    << " segments faces inwards";
            }
        }
}

TEST(ShapeMesh, CapsuleHalvesAreMarked) {
    ShapeMeshData m = BuildShapeMesh(ShapeKind::Capsule, 16);
    for (auto& v : m.vertices) {
        ASSERT_TRUE(v.cap == 1.0f || v.cap == -1.0f);
        // Vertices within 1e-4 of the equator may have either sign, since that ring exists once
        // for each half.
        if (v.position.y > 1e-4f) {
            EXPECT_EQ(v.cap, 1.0f);
        } else if (v.position.y < -1e-4f) {
            EXPECT_EQ(v.cap, -1.0f);
        }
    }
}

}  // namespace
}  // namespace dog
#endif
