#pragma once
// Recast build: boxes (walkable ground, carving obstacles) to one Detour tile.
// Internal to the navigation piece; NavMesh collects the boxes from the scene.
#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/navigation/NavSurface.h"

class dtNavMesh;

namespace dog {

struct NavBox {
    glm::mat4 toWorld{1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool obstacle = false;
    int area = 0;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
    NavMeshPtr mesh;  // null when nothing walkable came out
    int polygons = 0;
    int vertices = 0;
    float cellSize = 0;  // as used: raised when the area would need too many cells
    float cellHeight = 0;
    std::vector<std::string> notes;  // adjustments made and Recast errors, for the console
};

// Polygon flag every walkable polygon carries (the query filters include it).
constexpr unsigned short kNavWalkableFlag = 1;
// Area ids of NavSurface.area are stored one up: Recast's 0 means "not walkable".
constexpr int kNavMaxArea = 61;

NavBuildResult BuildNavMesh(std::span<const NavBox> boxes, const NavMeshConfig& config);

}  // namespace dog
