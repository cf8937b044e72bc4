/*
 * Forwards the calls made on an agent to the NavMesh system that moves it. OnEnable joins the mesh
 * and OnDisable leaves it; outside that span mesh_ is null, so each forwarding method tests it
 * first and falls back to a neutral answer.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/engine/SceneObject.h"

namespace dog {

// MoveTo is private in C++ but can be called by name once registered as an operation here.
void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("autoBraking", &NavAgent::autoBraking)
        .Field("isStopped", &NavAgent::isStopped)
        .Op("ResetPath", &NavAgent::ResetPath)
        .Op("MoveTo", &NavAgent::MoveTo);
}

void NavAgent::OnEnable() {
    world().System<NavMesh>().AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (mesh_) mesh_->RemoveAgent(*this);
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (!mesh_) {
        world().console().Logf(
            "navigation: SetDestination on '{}' ignored: its NavAgent is not live",
            object().Path());
        return false;
    }
    return mesh_->AgentSetDestination(*this, target);
}

// Reads the target's position once, so a target that moves later is not followed until the next
// call. The result of SetDestination is dropped.
void NavAgent::MoveTo(SceneObject* target) {
    if (!target) {
        world().console().Logf("navigation: MoveTo on '{}' needs a target object", object().Path());
        return;
    }
    SetDestination(target->transform().position());
}

glm::vec3 NavAgent::destination() const {
    return mesh_ ? mesh_->AgentDestination(*this) : glm::vec3(0.0f);
}
glm::vec3 NavAgent::velocity() const {
    return mesh_ ? mesh_->AgentVelocity(*this) : glm::vec3(0.0f);
}
void NavAgent::SetVelocity(glm::vec3 v) {
    if (mesh_) mesh_->AgentSetVelocity(*this, v);
}
// Zero is also the answer when the agent is not live, so it does not prove arrival; hasPath tells
// the two apart while a path is held.
float NavAgent::remainingDistance() const {
    return mesh_ ? mesh_->AgentRemainingDistance(*this) : 0.0f;
}
bool NavAgent::hasPath() const {
    return mesh_ && mesh_->AgentHasPath(*this);
}
NavPathStatus NavAgent::pathStatus() const {
    return mesh_ ? mesh_->AgentPathStatus(*this) : NavPathStatus::Invalid;
}
bool NavAgent::Warp(glm::vec3 p) {
    return mesh_ && mesh_->AgentWarp(*this, p);
}
void NavAgent::ResetPath() {
    if (mesh_) mesh_->AgentResetPath(*this);
}
bool NavAgent::isOnNavMesh() const {
    return mesh_ && mesh_->AgentOnMesh(*this);
}

}  // namespace dog
