#pragma once
// Unit meshes of the shape kinds, built once on the CPU and uploaded by the
// renderer. Every mesh is centred on the origin; the renderer scales it by
// the shape's size. Triangles wind so that cross(b - a, c - a) points out of
// the surface (the side the normal is on).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Shape.h"

namespace dog {

struct ShapeVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // Capsules only: which hemisphere the vertex belongs to (+1 top, -1
    // bottom); the vertex shader slides each half apart to the capsule height.
    float cap = 0;
};

struct ShapeMeshData {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

// Box: extents 1. Sphere: diameter 1. Cylinder: diameter 1, height 1, along y.
// Plane: 1 x 1 in x and z, facing +y. Cone: base diameter 1 at y = -0.5, tip
// at +0.5. Wedge: base 1 x 1 at y = -0.5, ridge along x at y = +0.5, z = 0.
// Capsule: a sphere of radius 1 split at
// its equator into two hemispheres joined by the side band.
// `segments` is the number of slices around round shapes (at least 3).
ShapeMeshData BuildShapeMesh(ShapeKind kind, int segments = 24);

}  // namespace dog
