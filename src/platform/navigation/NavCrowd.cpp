// NavMesh's agents: DetourCrowd steers them, this file keeps the crowd in
// step with the components and the transforms.
//
// Paths are planned here with the full query (DetourCrowd would spread the
// search over frames), so a destination is never pending. Arrival is ours
// too: the crowd only slows down near the end, while an agent has to stop at
// its stopping distance, so each frame the distance left is read from the
// crowd's next corners and the agent halts once it is within reach.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/constants.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/navigation/NavMeshImpl.h"

namespace dog {

using namespace navimpl;

namespace {

// m², a transform that moved further than this since we wrote it was moved by someone else
constexpr float kMovedSq = 1e-3f * 1e-3f;
constexpr float kArriveSlack = 0.05f;   // m, arrival tolerance beyond the stopping distance
constexpr float kMaxCrowdStep = 0.05f;  // s, longer frames are split
constexpr int kMinCrowdCapacity = 32;

constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                    DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
// How far (in radii) an agent looks for others and walls to avoid: 4 m for a
// dog, over a second ahead at full speed, and cheap enough for 200 agents.
constexpr float kLookRadii = 8.0f;
constexpr float kTurnMinSpeed = 0.1f;  // m/s, slower than this an agent keeps its heading

dtCrowdAgentParams ParamsFor(const NavAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * kLookRadii;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = kSteering;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

void Halt(dtCrowdAgent& ag) {
    std::memset(ag.vel, 0, sizeof(ag.vel));
    std::memset(ag.dvel, 0, sizeof(ag.dvel));
    std::memset(ag.nvel, 0, sizeof(ag.nvel));
}

glm::vec3 CornerAt(const dtCrowdAgent& ag, int i) {
    return Vec(ag.cornerVerts + static_cast<std::ptrdiff_t>(i) * 3);
}

// Distance to the end along the crowd's corners, or -1 when the end is further
// than the corners reach.
float CornerRemaining(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return 0.0f;  // the crowd drops corners once they are reached
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
    float d = glm::distance(Vec(ag.npos), CornerAt(ag, 0));
    for (int i = 1; i < ag.ncorners; ++i) d += glm::distance(CornerAt(ag, i - 1), CornerAt(ag, i));
    return d;
}

// Horizontal distance to the end of the path, or -1 when it is not among the next corners.
float EndDistance2D(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
    glm::vec3 end = CornerAt(ag, ag.ncorners - 1);
    return glm::length(glm::vec2(end.x - ag.npos[0], end.z - ag.npos[2]));
}

float Dist2(glm::vec3 a, glm::vec3 b) {
    return glm::dot(a - b, a - b);
}

float WrapRadians(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}

}  // namespace

// Makes a new crowd (at least `capacity` agents) and places every agent in it
// again at its transform, re-planning the paths that were under way.
void NavMesh::ResetCrowd(int capacity) {
    Impl& d = *impl_;
    d.crowd.reset();
    d.crowdCapacity = 0;
    for (AgentSlot& s : d.agents) s.crowd = -1;
    if (!d.mesh) {
        for (AgentSlot& s : d.agents) s.hasPath = s.arrived = s.overrideVelocity = false;
        return;
    }
    int want = std::max({capacity, kMinCrowdCapacity, static_cast<int>(d.agents.size()) * 2});
    float maxRadius = std::max(0.5f, d.config.agentRadius);
    for (AgentSlot& s : d.agents)
        if (NavAgent* a = s.agent.get()) maxRadius = std::max(maxRadius, a->radius);
    d.crowd.reset(dtAllocCrowd());
    if (!d.crowd || !d.crowd->init(want, maxRadius, d.mesh.get())) {
        d.crowd.reset();
        world_.console().Error(
            "navigation: out of memory for the agents' crowd; agents stand still");
        return;
    }
    d.crowdCapacity = want;
    // Low avoidance quality: enough for dogs in open streets, cheap for a few hundred agents.
    dtObstacleAvoidanceParams avoid = *d.crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    d.crowd->setObstacleAvoidanceParams(0, &avoid);

    for (int i = 0; i < static_cast<int>(d.agents.size()); ++i) {
        AgentSlot& s = d.agents[i];
        NavAgent* a = s.agent.get();
        if (!a) continue;
        bool going = s.hasPath && !s.arrived;
        s.hasPath = s.arrived = s.overrideVelocity = false;
        if (Place(i, a->transform().position()) && going) Plan(i, s.destination);
    }
}

// Puts the agent on the mesh at the point nearest p (adding it to the crowd
// if it was off the mesh), at rest and without a path.
bool NavMesh::Place(int i, glm::vec3 p) {
    Impl& d = *impl_;
    AgentSlot& s = d.agents[i];
    NavAgent* a = s.agent.get();
    glm::vec3 snapped;
    dtPolyRef ref = d.crowd ? d.Nearest(p, snapped) : 0;
    if (!ref) {
        if (s.crowd >= 0) d.crowd->removeAgent(s.crowd);
        s.crowd = -1;
        s.hasPath = s.arrived = false;
        s.written = p;
        if (!s.reportedOffMesh && d.crowd) {
            s.reportedOffMesh = true;
            world_.console().Logf(
                "navigation: agent '{}' at ({:.1f}, {:.1f}, {:.1f}) is not near the navigation "
                "mesh; it stays put until moved onto it",
                a->object().Path(), p.x, p.y, p.z);
        }
        return false;
    }
    if (s.crowd < 0) {
        dtCrowdAgentParams params = ParamsFor(*a);
        s.crowd = d.crowd->addAgent(Ptr(snapped), &params);
        if (s.crowd < 0) {  // full: a bigger crowd places everyone, this one included
            ResetCrowd(d.crowdCapacity * 2);
            return s.crowd >= 0;
        }
    } else {
        dtCrowdAgent* ag = d.crowd->getEditableAgent(s.crowd);
        d.crowd->resetMoveTarget(s.crowd);
        std::memcpy(ag->npos, Ptr(snapped), sizeof(ag->npos));
        ag->corridor.reset(ref, ag->npos);
        ag->boundary.reset();
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        Halt(*ag);
    }
    s.hasPath = s.arrived = s.partial = false;
    s.remaining = -1;
    s.reportedOffMesh = false;
    a->transform().SetPosition(snapped);
    s.written = a->transform().position();
    return true;
}

// Plans the whole path now and hands it to the crowd as the agent's corridor.
bool NavMesh::Plan(int i, glm::vec3 target) {
    Impl& d = *impl_;
    AgentSlot& s = d.agents[i];
    if (s.crowd < 0) return false;
    dtCrowdAgent* ag = d.crowd->getEditableAgent(s.crowd);
    glm::vec3 end;
    dtPolyRef endRef = d.Nearest(target, end);
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!endRef || !startRef) return false;
    d.polys.resize(kCorridorPolys);
    int n = 0;
    dtStatus status = d.query->findPath(startRef, endRef, ag->npos, Ptr(end), &d.filter,
                                        d.polys.data(), &n, kCorridorPolys);
    if (dtStatusFailed(status) || n == 0) return false;
    // Unreachable: go to the reachable point nearest the goal. Too long for a
    // corridor: the crowd re-plans the rest when the corridor runs out.
    bool unreachable = dtStatusDetail(status, DT_PARTIAL_RESULT);
    glm::vec3 goal = end;
    if (d.polys[n - 1] != endRef)
        d.query->closestPointOnPoly(d.polys[n - 1], Ptr(end), &goal.x, nullptr);

    ag->corridor.setCorridor(Ptr(goal), d.polys.data(), n);
    ag->boundary.reset();
    ag->targetRef = unreachable ? d.polys[n - 1] : endRef;
    std::memcpy(ag->targetPos, Ptr(unreachable ? goal : end), sizeof(ag->targetPos));
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->partial = unreachable;

    s.destination = unreachable ? goal : end;
    s.hasPath = true;
    s.arrived = false;
    s.partial = unreachable;
    bool whole = !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    s.remaining = whole ? d.StraightPath(Vec(ag->npos), goal, d.polys.data(), n, nullptr) : -1.0f;
    return true;
}

// The transform was moved from outside: follow it, keeping the errand.
void NavMesh::Moved(int i, glm::vec3 now) {
    AgentSlot& s = impl_->agents[i];
    bool going = s.hasPath && !s.arrived;
    glm::vec3 goal = s.destination;
    if (Place(i, now) && going) Plan(i, goal);
}

void NavMesh::DropSlot(int i) {
    Impl& d = *impl_;
    if (d.agents[i].crowd >= 0 && d.crowd) d.crowd->removeAgent(d.agents[i].crowd);
    if (i != static_cast<int>(d.agents.size()) - 1) {
        d.agents[i] = std::move(d.agents.back());
        if (NavAgent* moved = d.agents[i].agent.get()) moved->slot_ = i;
    }
    d.agents.pop_back();
}

void NavMesh::AddAgent(NavAgent& a) {
    EnsureBuilt();
    Impl& d = *impl_;
    AgentSlot s;
    s.agent = Ref<NavAgent>(&a);
    s.written = s.destination = a.transform().position();
    d.agents.push_back(std::move(s));
    a.mesh_ = this;
    a.slot_ = static_cast<int>(d.agents.size()) - 1;
    if (ReportEmpty()) return;
    if (!d.crowd)
        ResetCrowd(0);
    else
        Place(a.slot_, a.transform().position());
}

void NavMesh::RemoveAgent(NavAgent& a) {
    if (a.slot_ >= 0 && a.slot_ < static_cast<int>(impl_->agents.size())) DropSlot(a.slot_);
    a.mesh_ = nullptr;
    a.slot_ = -1;
}

// Each frame: take outside moves and settings in, step the crowd, then write
// positions and headings back and stop the agents that have arrived.
void NavMesh::AfterFrame(float dt) {
    Impl& d = *impl_;
    if (d.agents.empty() || dt <= 0.0f) return;

    for (int i = 0; i < static_cast<int>(d.agents.size());) {
        AgentSlot& s = d.agents[i];
        NavAgent* a = s.agent.get();
        if (!a) {  // destroyed without being disabled (the world tearing down)
            DropSlot(i);
            continue;
        }
        glm::vec3 now = a->transform().position();
        if (Dist2(now, s.written) > kMovedSq) Moved(i, now);
        if (s.crowd >= 0) {
            dtCrowdAgent& ag = *d.crowd->getEditableAgent(s.crowd);
            float accel = std::max(0.0f, a->acceleration);
            float top = a->isStopped ? 0.0f : std::max(0.0f, a->speed);
            ag.params.radius = std::max(0.05f, a->radius);
            ag.params.updateFlags = kSteering;
            if (s.hasPath && !s.arrived && s.remaining >= 0) {
                if (a->autoBraking) {
                    float left = std::max(0.0f, s.remaining - std::max(0.0f, a->stoppingDistance));
                    top = std::min(top, std::sqrt(2.0f * accel * left));
                }
                // The crowd eases in over the last two radii and its avoidance
                // shies from the mesh edge a goal may lie on: the last stretch
                // is ours, straight and at the speed chosen above.
                float slow = 2.0f * ag.params.radius;
                float toEnd = EndDistance2D(ag);
                if (toEnd >= 0 && toEnd < slow) {
                    ag.params.updateFlags = kSteering & ~DT_CROWD_OBSTACLE_AVOIDANCE;
                    top /= std::max(toEnd / slow, 0.05f);
                }
            }
            ag.params.maxSpeed = top;
            ag.params.maxAcceleration =
                s.overrideVelocity ? 0.0f : accel;  // keeps the set velocity as it is
            ag.params.height = std::max(0.1f, a->height);
            ag.params.collisionQueryRange = ag.params.radius * kLookRadii;
            ag.params.pathOptimizationRange = ag.params.radius * 30.0f;
            if (s.overrideVelocity) std::memcpy(ag.vel, Ptr(s.velocityOverride), sizeof(ag.vel));
        }
        ++i;
    }
    if (!d.crowd) return;

    int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxCrowdStep)));
    for (int k = 0; k < steps; ++k) d.crowd->update(dt / static_cast<float>(steps), nullptr);

    for (AgentSlot& s : d.agents) {
        if (s.crowd < 0) continue;
        NavAgent* a = s.agent.get();
        if (!a) continue;
        dtCrowdAgent& ag = *d.crowd->getEditableAgent(s.crowd);
        s.overrideVelocity = false;
        if (s.hasPath && !s.arrived) {
            if (ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
                ag.state == DT_CROWDAGENT_STATE_WALKING) {
                // A corridor cut short (a very long path) has an end that is not the goal.
                bool toGoal = ag.corridor.getLastPoly() == ag.targetRef;
                s.remaining = toGoal ? CornerRemaining(ag) : -1.0f;
                if (s.remaining >= 0 &&
                    s.remaining <= std::max(0.0f, a->stoppingDistance) + kArriveSlack) {
                    d.crowd->resetMoveTarget(s.crowd);
                    Halt(ag);
                    s.arrived = true;
                }
            } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED ||
                       ag.targetState == DT_CROWDAGENT_TARGET_NONE) {
                s.hasPath = false;  // the crowd lost it (the mesh under it changed)
            }
        }
        glm::vec3 pos = Vec(ag.npos);
        if (Dist2(pos, s.written) > 1e-12f) {
            a->transform().SetPosition(pos);
            s.written = a->transform().position();
        }
        // Turn about the vertical towards the direction of travel.
        glm::vec2 v(ag.vel[0], ag.vel[2]);
        if (a->angularSpeed > 0 && glm::dot(v, v) > kTurnMinSpeed * kTurnMinSpeed) {
            glm::quat q = a->transform().rotation();
            glm::vec3 f = q * glm::vec3(0, 0, 1);
            float turn = WrapRadians(std::atan2(v.x, v.y) - std::atan2(f.x, f.z));
            float most = glm::radians(a->angularSpeed) * dt;
            turn = std::clamp(turn, -most, most);
            if (std::abs(turn) > 1e-6f)
                a->transform().SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * q);
        }
    }
}

// ---- per-agent operations ----

bool NavMesh::AgentSetDestination(NavAgent& a, glm::vec3 target) {
    if (ReportEmpty()) return false;
    AgentSlot& s = impl_->agents[a.slot_];
    if (s.crowd < 0) return false;
    return Plan(a.slot_, target);
}

void NavMesh::AgentResetPath(NavAgent& a) {
    Impl& d = *impl_;
    AgentSlot& s = d.agents[a.slot_];
    s.hasPath = s.arrived = s.partial = false;
    s.remaining = -1;
    if (s.crowd < 0) return;
    d.crowd->resetMoveTarget(s.crowd);
    dtCrowdAgent* ag = d.crowd->getEditableAgent(s.crowd);
    std::memset(ag->dvel, 0,
                sizeof(ag->dvel));  // the crowd keeps steering with a stale one otherwise
    std::memset(ag->nvel, 0, sizeof(ag->nvel));
}

bool NavMesh::AgentWarp(NavAgent& a, glm::vec3 p) {
    if (ReportEmpty()) return false;
    glm::vec3 onMesh;
    if (!impl_->crowd || !impl_->Nearest(p, onMesh)) return false;  // stays where it is
    bool placed = Place(a.slot_, p);
    if (placed) impl_->agents[a.slot_].destination = impl_->agents[a.slot_].written;
    return placed;
}

glm::vec3 NavMesh::AgentVelocity(const NavAgent& a) const {
    const AgentSlot& s = impl_->agents[a.slot_];
    if (s.crowd < 0) return glm::vec3(0.0f);
    return Vec(impl_->crowd->getAgent(s.crowd)->vel);
}

void NavMesh::AgentSetVelocity(NavAgent& a, glm::vec3 v) {
    AgentSlot& s = impl_->agents[a.slot_];
    if (s.crowd < 0) return;
    s.velocityOverride = v;
    s.overrideVelocity = true;
    std::memcpy(impl_->crowd->getEditableAgent(s.crowd)->vel, Ptr(v), sizeof(float) * 3);
}

float NavMesh::AgentRemainingDistance(const NavAgent& a) {
    Impl& d = *impl_;
    const AgentSlot& s = d.agents[a.slot_];
    if (!s.hasPath || s.crowd < 0) return 0.0f;
    if (s.arrived || s.remaining >= 0) return std::max(0.0f, s.remaining);
    const dtCrowdAgent* ag = d.crowd->getAgent(s.crowd);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0) return 0.0f;
    return d.StraightPath(Vec(ag->npos), Vec(c.getTarget()), c.getPath(), c.getPathCount(),
                          nullptr);
}

glm::vec3 NavMesh::AgentDestination(const NavAgent& a) const {
    return impl_->agents[a.slot_].destination;
}

bool NavMesh::AgentHasPath(const NavAgent& a) const {
    return impl_->agents[a.slot_].hasPath;
}

bool NavMesh::AgentOnMesh(const NavAgent& a) const {
    const AgentSlot& s = impl_->agents[a.slot_];
    return s.crowd >= 0 && impl_->crowd->getAgent(s.crowd)->state == DT_CROWDAGENT_STATE_WALKING;
}

NavPathStatus NavMesh::AgentPathStatus(const NavAgent& a) const {
    const AgentSlot& s = impl_->agents[a.slot_];
    if (!s.hasPath) return NavPathStatus::Invalid;
    return s.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace dog
