#pragma once
// What the navigation mesh is built from: boxes marked walkable or carving,
// and the scene's build settings. Read when the mesh is built (scene load or
// NavMesh::Build); changing them later does nothing until the next build.
#include <glm/glm.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

// Marks a box of this object as walkable ground (its upward faces) or, with
// `obstacle`, as a hole carved out of the ground under and around it.
class NavSurface : public Component {
  public:
    glm::vec3 size{1.0f};    // m, box in the object's local frame (scaled by the transform)
    glm::vec3 center{0.0f};  // m, box centre in the object's local frame
    bool obstacle = false;   // carve the mesh instead of adding ground
    int area = 0;            // area type 0..61 of the polygons made from this box

    static void Describe(TypeBuilder<NavSurface>& t) {
        t.Field("size", &NavSurface::size)
            .Field("center", &NavSurface::center)
            .Field("obstacle", &NavSurface::obstacle)
            .Field("area", &NavSurface::area);
    }
};

// Build settings; the defaults suit a dog-sized agent in a town.
struct NavMeshConfig {
    float agentRadius = 0.5f;  // m, kept clear of walls and obstacles
    float agentHeight = 2.0f;  // m, headroom a floor needs
    float agentClimb = 0.4f;   // m, highest step walked up
    float maxSlope = 45.0f;    // degrees, steepest walkable face
    float cellSize = 0.2f;     // m, horizontal voxel size (raised for very large scenes)
    float cellHeight = 0.1f;   // m, vertical voxel size
    glm::vec3 queryExtents{2.0f, 4.0f, 2.0f};  // m, half box searched around a query point
};

// One per scene (optional): tunes the mesh built for that scene.
class NavMeshSettings : public Component, public NavMeshConfig {
  public:
    static void Describe(TypeBuilder<NavMeshSettings>& t) {
        t.Field("agentRadius", &NavMeshSettings::agentRadius)
            .Field("agentHeight", &NavMeshSettings::agentHeight)
            .Field("agentClimb", &NavMeshSettings::agentClimb)
            .Field("maxSlope", &NavMeshSettings::maxSlope)
            .Field("cellSize", &NavMeshSettings::cellSize)
            .Field("cellHeight", &NavMeshSettings::cellHeight)
            .Field("queryExtents", &NavMeshSettings::queryExtents);
    }
};

}  // namespace dog
