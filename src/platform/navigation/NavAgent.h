#pragma once
// A character that walks the navigation mesh. While live it is one agent of
// the NavMesh crowd, which moves it every frame (after OnFrame), keeps it on
// the mesh, writes its position and turns it towards where it goes. Moving its
// transform from outside (a script, a character controller) puts the agent
// there: snapped to the mesh, its path re-planned.
#include <glm/glm.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/navigation/NavMesh.h"

namespace dog {

class NavAgent : public Component {
  public:
    float speed = 3.5f;             // m/s, top speed (0 stands still)
    float angularSpeed = 120.0f;    // degrees/s, turning towards the direction of travel
    float acceleration = 8.0f;      // m/s², speeding up and braking
    float stoppingDistance = 0.0f;  // m, stops this far (along the path) from the destination
    float radius = 0.5f;            // m, kept apart from other agents
    float height = 2.0f;            // m
    bool autoBraking = true;        // slow down so as to stop at the stopping distance
    bool isStopped = false;         // keep the path but brake to a halt while set

    // Plans a path at once (never pending); false when the agent is off the
    // mesh or no mesh is near the target. An unreachable target leads to the
    // nearest reachable point.
    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const;    // end of the current path, on the mesh
    glm::vec3 velocity() const;       // m/s, world
    void SetVelocity(glm::vec3 v);    // used for the next frame's move; zero halts it
    float remainingDistance() const;  // m along the path; 0 without one
    bool hasPath() const;
    bool pathPending() const { return false; }
    NavPathStatus pathStatus() const;  // of the current path; Invalid without one
    bool Warp(glm::vec3 p);            // jumps there (snapped to the mesh); drops the path
    void ResetPath();                  // forgets the path and brakes
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavAgent>& t);

  private:
    friend class NavMesh;
    void MoveTo(SceneObject* target);  // scripts and bindings: destination = its position
    NavMesh* mesh_ = nullptr;          // set while live; the world owns it and outlives every agent
    int slot_ = -1;                    // this agent's entry in the mesh's agent list
};

}  // namespace dog
