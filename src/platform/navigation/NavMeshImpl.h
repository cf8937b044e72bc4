#pragma once
// Inside of NavMesh, shared by NavMesh.cpp (build, queries) and NavCrowd.cpp
// (agents). Not for use outside the navigation piece.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace dog {
namespace navimpl {

struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Per-agent state the frame loop walks, in one compact array; the settings stay on NavAgent.
struct AgentSlot {
    Ref<NavAgent> agent;
    int crowd = -1;                    // index in the dtCrowd; -1 = not on the mesh
    glm::vec3 written{0.0f};           // position last written to (or seen on) the transform
    glm::vec3 destination{0.0f};       // end of the path, on the mesh
    glm::vec3 velocityOverride{0.0f};  // SetVelocity, applied in the next move
    float remaining = -1;  // m to the end, when the end is among the next corners; else -1
    bool hasPath = false;
    bool arrived = false;  // within the stopping distance: halted, path kept
    bool partial = false;  // the path ends short of the asked destination
    bool overrideVelocity = false;
    bool reportedOffMesh = false;
};

constexpr int kQueryNodes = 4096;    // A* node pool
constexpr int kMaxPathPolys = 1024;  // polygons in one CalculatePath
constexpr int kCorridorPolys = 255;  // the crowd's corridors hold fewer than 256

inline const float* Ptr(const glm::vec3& v) {
    return &v.x;
}
inline glm::vec3 Vec(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace navimpl

struct NavMesh::Impl {
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, navimpl::QueryFree> query;
    std::unique_ptr<dtCrowd, navimpl::CrowdFree> crowd;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    NavMeshConfig config;
    int polygons = 0;
    bool built = false;          // a build ran (its mesh may be empty)
    bool emptyReported = false;  // the "no mesh" line was logged for this build
    std::vector<navimpl::AgentSlot> agents;

    // Scratch for queries, kept to avoid allocating per call.
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;

    const float* extents() const { return &config.queryExtents.x; }
    // Nearest polygon within the query box; 0 when none.
    dtPolyRef Nearest(glm::vec3 p, glm::vec3& onMesh) const;
    // Length and corners of the straight path over `path`; corners may be null.
    float StraightPath(glm::vec3 from, glm::vec3 to, const dtPolyRef* path, int count,
                       std::vector<glm::vec3>* corners);
};

}  // namespace dog
