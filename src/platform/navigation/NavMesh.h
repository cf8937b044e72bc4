#pragma once
// The scene's navigation mesh (Recast/Detour) and the crowd (DetourCrowd)
// that moves its agents. One per world: world.System<NavMesh>().
//
// Built when a scene loads from every NavSurface that is live or about to be
// (enabled, own object and ancestors active), tuned by the scene's
// NavMeshSettings; Build() rebuilds it on request (NavSurfaces switched on or
// off later change nothing until then). Queries answer at once. Agents are
// moved in AfterFrame with the frame's scaled time, so time scale 0 halts them.
// A scene without NavSurfaces gets an empty mesh: queries report Invalid and
// one console line says why.
#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/World.h"
#include "platform/navigation/NavSurface.h"

namespace dog {

class NavAgent;

// What Detour made of a path query: Partial = it ends at the reachable point
// nearest the goal (DT_PARTIAL_RESULT); Invalid = no mesh under start or end.
enum class NavPathStatus { Complete, Partial, Invalid };

// Corners of a string-pulled path, start and end included. Reuse one to avoid
// allocating per query.
struct NavPath {
    std::vector<glm::vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavPathStatus::Invalid;
    }
};

struct NavRayHit {
    glm::vec3 position{0.0f};  // where the walk along the mesh stopped (the end if unblocked)
    glm::vec3 normal{0.0f};    // of the mesh edge hit; zero if unblocked
    float distance = 0;        // m from the start
    bool hit = false;          // an edge blocked the walk
};

class NavMesh : public WorldSystem {
  public:
    explicit NavMesh(World& world);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    void OnSceneLoaded() override;
    void AfterFrame(float dt) override;

    // Rebuilds from the world's NavSurfaces and re-places every agent; false
    // when the mesh came out empty. Not during AfterFrame.
    bool Build();
    // Builds from the NavSurfaces among `objects` (a staged scene, parents first)
    // that its load would make live, as if that scene were loaded: lets a
    // checker ask path questions of a scene without running it.
    bool BuildFrom(std::span<SceneObject* const> objects);
    // A non-empty mesh is built (building it first if it never was).
    bool ready();
    int polygonCount() const;
    const NavMeshConfig& config() const;

    // Path over all areas; `out` is overwritten (corners empty when Invalid).
    NavPathStatus CalculatePath(glm::vec3 from, glm::vec3 to, NavPath& out);
    // Nearest point of the mesh within maxDistance (m) of p.
    bool SamplePosition(glm::vec3 p, float maxDistance, glm::vec3& hit);
    // Walks the mesh surface from `from` towards `to`; true when an edge blocks it.
    bool Raycast(glm::vec3 from, glm::vec3 to, NavRayHit& hit);

    int agentCount() const;

  private:
    friend class NavAgent;
    struct Impl;

    bool BuildFrom(const std::vector<NavSurface*>& surfaces,
                   const std::vector<NavMeshSettings*>& settings);
    void EnsureBuilt();
    bool ReportEmpty();  // logs once per build; returns true when empty
    // Crowd upkeep (NavCrowd.cpp); slots index the agent list.
    void ResetCrowd(int capacity);
    bool Place(int slot, glm::vec3 p);
    bool Plan(int slot, glm::vec3 target);
    void Moved(int slot, glm::vec3 now);
    void DropSlot(int slot);

    // ---- agents (called by NavAgent) ----
    void AddAgent(NavAgent& a);
    void RemoveAgent(NavAgent& a);
    bool AgentSetDestination(NavAgent& a, glm::vec3 target);
    void AgentResetPath(NavAgent& a);
    bool AgentWarp(NavAgent& a, glm::vec3 p);
    glm::vec3 AgentVelocity(const NavAgent& a) const;
    void AgentSetVelocity(NavAgent& a, glm::vec3 v);
    float AgentRemainingDistance(const NavAgent& a);
    glm::vec3 AgentDestination(const NavAgent& a) const;
    bool AgentHasPath(const NavAgent& a) const;
    bool AgentOnMesh(const NavAgent& a) const;
    NavPathStatus AgentPathStatus(const NavAgent& a) const;

    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dog
