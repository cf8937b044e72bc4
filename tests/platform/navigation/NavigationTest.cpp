// Navigation mesh built from NavSurfaces, path queries, and agents moved by the crowd.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation/Navigation.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

using namespace dog::test;

using nlohmann::json;

// A scene object carrying a NavSurface box.
json Box(const std::string& id, glm::vec3 pos, glm::vec3 size, bool obstacle = false,
         glm::vec3 rotation = {}, glm::vec3 scale = glm::vec3(1.0f)) {
    return {{"id", id},
            {"name", id},
            {"position", Vec(pos)},
            {"rotation", Vec(rotation)},
            {"scale", Vec(scale)},
            {"components",
             json::array({{{"type", "NavSurface"}, {"size", Vec(size)}, {"obstacle", obstacle}}})}};
}

json Ground(const std::string& id = "Ground", glm::vec3 center = {},
            glm::vec3 size = {40, 0.1f, 40}) {
    return Box(id, center - glm::vec3(0, 0.05f, 0), size);
}

json Agent(const std::string& id, glm::vec3 pos, json fields = json::object()) {
    fields["type"] = "NavAgent";
    return {
        {"id", id}, {"name", id}, {"position", Vec(pos)}, {"components", json::array({fields})}};
}

class NavTest : public ::testing::Test {
  protected:
    TestWorld tw{[](TypeRegistry& r) { RegisterNavigation(r); }};

    void Load(const std::vector<json>& objects) {
        tw.Load(json{{"objects", json(objects)}}.dump());
    }
    NavMesh& mesh() { return tw.world.System<NavMesh>(); }
};

// Does segment a-b cross the axis-aligned rectangle [lo, hi] in the x-z plane?
bool CrossesRect(glm::vec3 a, glm::vec3 b, glm::vec2 lo, glm::vec2 hi) {
    for (int i = 0; i <= 200; ++i) {
        glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 200.0f);
        if (p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y) return true;
    }
    return false;
}

// Smallest distance from the path to the rectangle, in the x-z plane.
float Clearance(const std::vector<glm::vec3>& corners, glm::vec2 lo, glm::vec2 hi) {
    float best = INFINITY;
    for (std::size_t c = 1; c < corners.size(); ++c)
        for (int i = 0; i <= 200; ++i) {
            glm::vec3 p =
                corners[c - 1] + (corners[c] - corners[c - 1]) * (static_cast<float>(i) / 200.0f);
            glm::vec2 q(p.x, p.z);
            glm::vec2 d = glm::max(glm::max(lo - q, q - hi), glm::vec2(0.0f));
            best = std::min(best, glm::length(d));
        }
    return best;
}

// ---- the mesh and path queries ----

// A wall 2 m thick from z = -10 to 10 across the way, however the box is made.
struct WallCase {
    const char* name;
    glm::vec3 size, rotation, scale;
    float agentRadius;  // 0 = the default 0.5 m
};

class PathAroundWall : public NavTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(PathAroundWall, CornersGoRoundItKeepingTheAgentRadius) {
    const WallCase& c = GetParam();
    std::vector<json> objects = {Ground(),
                                 Box("Wall", {0, 1, 0}, c.size, true, c.rotation, c.scale)};
    float radius = c.agentRadius > 0 ? c.agentRadius : 0.5f;
    if (c.agentRadius > 0)
        objects.push_back(
            {{"id", "Nav"},
             {"components", {{{"type", "NavMeshSettings"}, {"agentRadius", radius}}}}});
    Load(objects);

    NavPath path;
    glm::vec3 from(-8, 0, 3), to(8, 0, 3);
    ASSERT_EQ(mesh().CalculatePath(from, to, path), NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(glm::distance(path.corners.front(), from), 0.15f);
    EXPECT_LT(glm::distance(path.corners.back(), to), 0.15f);
    glm::vec2 lo(-1, -10), hi(1, 10);
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(CrossesRect(path.corners[i - 1], path.corners[i], lo, hi)) << "segment " << i;
    float clearance = Clearance(path.corners, lo, hi);
    EXPECT_GT(clearance, radius - 0.25f);  // eroded by the radius, to a cell or so
    EXPECT_LT(clearance, radius + 0.6f);   // and hugging the wall's end, not wandering
    // Around the nearer end (z = +10), on the ground.
    for (const glm::vec3& p : path.corners) {
        EXPECT_GT(p.z, -0.5f);
        EXPECT_NEAR(p.y, 0.0f, 0.15f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PathAroundWall,
    ::testing::Values(WallCase{"SizedBox", {2, 2, 20}, {0, 0, 0}, {1, 1, 1}, 0},
                      WallCase{"RotatedBox", {20, 2, 2}, {0, 90, 0}, {1, 1, 1}, 0},
                      WallCase{"ScaledBox", {1, 1, 1}, {0, 0, 0}, {2, 2, 20}, 0},
                      WallCase{"WiderAgent", {2, 2, 20}, {0, 0, 0}, {1, 1, 1}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, OpenGroundAndHighObstaclesGiveAStraightPath) {
    // A sign 3 m up leaves 2 m of headroom: agents walk under it.
    Load({Ground(), Box("Sign", {0, 3.5f, 0}, {2, 1, 20}, true)});
    NavPath path;
    ASSERT_EQ(mesh().CalculatePath({-8, 0, 3}, {8, 0, 3}, path), NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavTest, WalkableFacesAreTheUpwardOnes) {
    // A 1 m high block is no step (climb 0.4 m) but its top is ground of its own.
    Load({Ground(), Box("Block", {0, 0.5f, 0}, {6, 1, 6})});
    glm::vec3 hit;
    ASSERT_TRUE(mesh().SamplePosition({0, 1.2f, 0}, 0.5f, hit));
    EXPECT_NEAR(hit.y, 1.0f, 0.15f);
    NavPath path;
    EXPECT_EQ(mesh().CalculatePath({0, 1, 0}, {-10, 0, 0}, path), NavPathStatus::Partial);
    // The ground under the block (inside it) is not walkable.
    EXPECT_FALSE(mesh().SamplePosition({0, 0, 0}, 0.5f, hit));
}

// A ramp up to a 2 m platform: walkable when no steeper than maxSlope (45°).
class Ramp : public NavTest,
             public ::testing::WithParamInterface<std::pair<float, NavPathStatus>> {};

TEST_P(Ramp, ClimbsOnlyGentleSlopes) {
    auto [degrees, expected] = GetParam();
    float a = glm::radians(degrees);
    float half =
        1.25f / std::sin(a);  // long enough to reach from under the ground to the platform's edge
    glm::vec3 dir(std::cos(a), std::sin(a), 0), up(-std::sin(a), std::cos(a), 0);
    glm::vec3 center = glm::vec3(6.2f, 2.05f, 0) - dir * half - up * 0.1f;
    Load({Ground(), Box("Platform", {10, 1, 0}, {8, 2, 8}),
          Box("Ramp", center, {2 * half, 0.2f, 4}, false, {0, 0, degrees})});
    NavPath path;
    EXPECT_EQ(mesh().CalculatePath({-10, 0, 0}, {10, 2, 0}, path), expected);
}

INSTANTIATE_TEST_SUITE_P(Slopes, Ramp,
                         ::testing::Values(std::pair{30.0f, NavPathStatus::Complete},
                                           std::pair{60.0f, NavPathStatus::Partial}));

// Two islands 4 m apart: Detour's verdicts, passed on as they are.
struct QueryCase {
    const char* name;
    glm::vec3 from, to;
    NavPathStatus status;
};

class PathVerdicts : public NavTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(PathVerdicts, ReportWhatDetourReports) {
    const QueryCase& c = GetParam();
    Load({Ground("West", {-11, 0, 0}, {18, 0.1f, 18}), Ground("East", {11, 0, 0}, {18, 0.1f, 18})});
    NavPath path;
    path.corners.assign(3, glm::vec3(99.0f));  // stale content must go
    EXPECT_EQ(mesh().CalculatePath(c.from, c.to, path), c.status);
    EXPECT_EQ(path.status, c.status);
    switch (c.status) {
        case NavPathStatus::Invalid:
            EXPECT_TRUE(path.corners.empty());
            break;
        case NavPathStatus::Partial:
            // Ends at the reachable point nearest the goal: the east edge of the west
            // island (x = -2) less the agent radius, to a cell or so.
            ASSERT_GE(path.corners.size(), 2u);
            EXPECT_NEAR(path.corners.back().x, -2.7f, 0.3f);
            EXPECT_NEAR(path.corners.back().z, 0.0f, 0.3f);
            break;
        case NavPathStatus::Complete:
            EXPECT_LT(glm::distance(path.corners.back(), c.to), 0.15f);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Islands, PathVerdicts,
    ::testing::Values(
        QueryCase{"SameIsland", {-15, 0, 0}, {-5, 0, 4}, NavPathStatus::Complete},
        QueryCase{"OtherIsland", {-10, 0, 0}, {10, 0, 0}, NavPathStatus::Partial},
        QueryCase{"EndFarOffTheMesh", {-10, 0, 0}, {200, 0, 0}, NavPathStatus::Invalid},
        QueryCase{"StartInTheGap", {0, 0, 0}, {-10, 0, 0}, NavPathStatus::Invalid},
        QueryCase{"EndHighAboveTheMesh", {-10, 0, 0}, {-5, 30, 0}, NavPathStatus::Invalid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, SampleAndRaycastFollowTheMesh) {
    Load({Ground(), Box("Wall", {0, 1, 0}, {2, 2, 20}, true)});
    glm::vec3 hit;
    ASSERT_TRUE(mesh().SamplePosition({5, 1.0f, 5}, 1.5f, hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.x, 5.0f, 0.01f);
    EXPECT_FALSE(mesh().SamplePosition({5, 3.0f, 5}, 1.5f, hit));  // too far above
    EXPECT_FALSE(mesh().SamplePosition({0, 0, 0}, 1.0f, hit));     // inside the wall

    NavRayHit ray;
    EXPECT_TRUE(mesh().Raycast({-8, 0, 3}, {8, 0, 3}, ray));
    EXPECT_NEAR(ray.position.x, -1.5f, 0.3f);  // the wall's face, less the radius
    EXPECT_NEAR(std::abs(ray.normal.x), 1.0f, 0.1f);
    EXPECT_FALSE(mesh().Raycast({-8, 0, 3}, {-8, 0, -3}, ray));
    EXPECT_NEAR(ray.position.z, -3.0f, 0.01f);
}

TEST_F(NavTest, SceneWithoutSurfacesHasAnEmptyMeshAndSaysSoOnce) {
    Load({Agent("Dog", {0, 0, 0})});
    EXPECT_FALSE(mesh().ready());
    NavPath path;
    EXPECT_EQ(mesh().CalculatePath({0, 0, 0}, {1, 0, 0}, path), NavPathStatus::Invalid);
    glm::vec3 hit;
    EXPECT_FALSE(mesh().SamplePosition({0, 0, 0}, 5, hit));
    auto& dog = tw.Get<NavAgent>("Dog");
    EXPECT_FALSE(dog.SetDestination({1, 0, 0}));
    EXPECT_FALSE(dog.isOnNavMesh());
    tw.Step(5);
    EXPECT_EQ(tw.console.Count("has no navigation mesh"), 1);
}

TEST_F(NavTest, EachSceneLoadRebuildsTheMesh) {
    Load({Ground()});
    EXPECT_TRUE(mesh().ready());
    EXPECT_EQ(tw.console.Count("polygons from 1 surfaces"), 1);
    // Inactive objects and disabled surfaces add nothing.
    json off = Ground();
    off["active"] = false;
    json disabled = Ground("Other");
    disabled["components"][0]["enabled"] = false;
    Load({off, disabled});
    EXPECT_FALSE(mesh().ready());
    NavPath path;
    EXPECT_EQ(mesh().CalculatePath({0, 0, 0}, {1, 0, 0}, path), NavPathStatus::Invalid);
}

// ---- agents ----

class StopCase : public NavTest, public ::testing::WithParamInterface<float> {};

TEST_P(StopCase, AgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    float stop = GetParam();
    Load({Ground(), Box("Wall", {0, 1, 0}, {2, 2, 20}, true),
          Agent("Dog", {-8, 0, 3}, {{"stoppingDistance", stop}})});
    auto& dog = tw.Get<NavAgent>("Dog");
    glm::vec3 goal(8, 0, 3);
    ASSERT_TRUE(dog.SetDestination(goal));
    EXPECT_FALSE(dog.pathPending());
    EXPECT_TRUE(dog.hasPath());
    EXPECT_GT(dog.remainingDistance(), 20.0f);  // known at once: round a wall end 7 m away

    bool throughWall = false;
    float topSpeed = 0;
    for (int f = 0; f < 60 * 15; ++f) {
        tw.Step();
        glm::vec3 p = tw.Obj("Dog").transform().position();
        throughWall |= p.x > -1 && p.x < 1 && p.z > -10 && p.z < 10;
        topSpeed = std::max(topSpeed, glm::length(dog.velocity()));
    }
    EXPECT_FALSE(throughWall);
    EXPECT_LE(topSpeed, 3.5f + 0.01f);
    glm::vec3 at = tw.Obj("Dog").transform().position();
    EXPECT_NEAR(glm::distance(at, goal), stop, 0.12f);
    EXPECT_NEAR(dog.remainingDistance(), stop, 0.12f);
    EXPECT_EQ(glm::length(dog.velocity()), 0.0f);
    EXPECT_TRUE(dog.hasPath());
    EXPECT_EQ(dog.pathStatus(), NavPathStatus::Complete);
    // Faces where it was going (+x, give or take the last turn).
    EXPECT_GT(tw.Obj("Dog").transform().forward().x, 0.5f);

    tw.StepSeconds(1);  // and stays there
    EXPECT_LT(glm::distance(tw.Obj("Dog").transform().position(), at), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Distances, StopCase, ::testing::Values(0.0f, 2.0f, 5.0f));

// The ways game code halts a walking agent; each lets it go on when lifted.
enum class Halt { TimeScaleZero, IsStopped, ZeroVelocityEachFrame };

class Halting : public NavTest, public ::testing::WithParamInterface<Halt> {};

TEST_P(Halting, HaltsTheAgentUntilLifted) {
    Load({Ground(), Agent("Dog", {-15, 0, 0})});
    auto& dog = tw.Get<NavAgent>("Dog");
    ASSERT_TRUE(dog.SetDestination({15, 0, 0}));
    tw.StepSeconds(1);
    auto apply = [&](bool on) {
        switch (GetParam()) {
            case Halt::TimeScaleZero:
                tw.world.time().SetTimeScale(on ? 0.0f : 1.0f);
                break;
            case Halt::IsStopped:
                dog.isStopped = on;
                break;
            case Halt::ZeroVelocityEachFrame:
                if (on) dog.SetVelocity(glm::vec3(0.0f));
                break;
        }
    };
    auto x = [&] { return tw.Obj("Dog").transform().position().x; };
    float before = x();
    apply(true);
    tw.Step();
    if (GetParam() != Halt::IsStopped) {
        EXPECT_EQ(x(), before);  // at once; isStopped brakes
    }
    for (int f = 0; f < 30; ++f) {
        apply(true);
        tw.Step();
    }
    float held = x();
    for (int f = 0; f < 30; ++f) {
        apply(true);
        tw.Step();
    }
    EXPECT_NEAR(x(), held, 1e-4f);
    EXPECT_TRUE(dog.hasPath());
    apply(false);
    tw.StepSeconds(1);
    EXPECT_GT(x(), held + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, Halting,
                         ::testing::Values(Halt::TimeScaleZero, Halt::IsStopped,
                                           Halt::ZeroVelocityEachFrame));

TEST_F(NavTest, AgentSnapsOntoTheMeshAndFollowsOutsideMoves) {
    Load({Ground(), Box("Wall", {0, 1, 0}, {2, 2, 20}, true), Agent("Dog", {-8, 1.5f, 3}),
          Agent("Stray", {100, 0, 0})});
    auto& dog = tw.Get<NavAgent>("Dog");
    EXPECT_TRUE(dog.isOnNavMesh());
    EXPECT_NEAR(tw.Obj("Dog").transform().position().y, 0.0f, 0.15f);
    EXPECT_FALSE(tw.Get<NavAgent>("Stray").isOnNavMesh());
    EXPECT_EQ(tw.console.Count("not near the navigation mesh"), 1);

    ASSERT_TRUE(dog.SetDestination({8, 0, 3}));
    tw.StepSeconds(0.5);
    // A script puts the dog on the far side: it walks on from there, no wall in between.
    tw.Obj("Dog").transform().SetPosition({6, 0, -5});
    tw.Step();
    EXPECT_TRUE(dog.hasPath());
    EXPECT_LT(dog.remainingDistance(), 9.0f);
    tw.StepSeconds(5);
    EXPECT_LT(glm::distance(tw.Obj("Dog").transform().position(), glm::vec3(8, 0, 3)), 0.12f);

    EXPECT_TRUE(dog.Warp({-5, 0, -5}));
    EXPECT_FALSE(dog.hasPath());
    EXPECT_NEAR(tw.Obj("Dog").transform().position().x, -5.0f, 1e-3f);
    EXPECT_FALSE(dog.Warp({100, 0, 0}));
}

TEST_F(NavTest, RebuildKeepsAgentsOnTheirWay) {
    Load({Ground(), Agent("Dog", {-15, 0, 0})});
    auto& dog = tw.Get<NavAgent>("Dog");
    ASSERT_TRUE(dog.SetDestination({15, 0, 0}));
    tw.StepSeconds(1);
    // A wall appears across the way; after the rebuild the dog walks round it.
    SceneObject& wall = tw.world.CreateObject("Wall");
    wall.transform().localPosition = {0, 1, 0};
    wall.AddComponent<NavSurface>().size = {2, 2, 20};
    wall.GetComponent<NavSurface>()->obstacle = true;
    ASSERT_TRUE(mesh().Build());
    EXPECT_TRUE(dog.hasPath());
    EXPECT_GT(dog.remainingDistance(), 30.0f);
    tw.StepSeconds(15);
    EXPECT_LT(glm::distance(tw.Obj("Dog").transform().position(), glm::vec3(15, 0, 0)), 0.12f);
}

TEST_F(NavTest, RemovingAgentsLeavesTheOthersWalking) {
    Load({Ground(), Agent("A", {-15, 0, -6}), Agent("B", {-15, 0, 0}), Agent("C", {-15, 0, 6})});
    for (const char* n : {"A", "B", "C"})
        ASSERT_TRUE(
            tw.Get<NavAgent>(n).SetDestination({15, 0, tw.Obj(n).transform().position().z}));
    tw.StepSeconds(1);
    tw.world.Destroy(&tw.Obj("A"));
    tw.Step();
    // A newcomer takes the freed place in the crowd; orders still reach the right agents.
    SceneObject& e = tw.world.CreateObject("E");
    e.transform().localPosition = {-15, 0, -12};
    auto& newcomer = e.AddComponent<NavAgent>();
    ASSERT_TRUE(tw.Get<NavAgent>("C").SetDestination({0, 0, 12}));
    tw.Get<NavAgent>("B").SetEnabled(false);  // stays where it is while off
    tw.Step();
    glm::vec3 parked = tw.Obj("B").transform().position();
    tw.StepSeconds(12);
    EXPECT_EQ(mesh().agentCount(), 2);
    EXPECT_EQ(tw.Obj("B").transform().position(), parked);
    EXPECT_LT(glm::distance(tw.Obj("C").transform().position(), glm::vec3(0, 0, 12)), 0.12f);
    EXPECT_FALSE(newcomer.hasPath());
    EXPECT_LT(glm::distance(e.transform().position(), glm::vec3(-15, 0, -12)), 0.01f);

    // Enabled again: back in the crowd where it stands, without the old path.
    auto& b = tw.Get<NavAgent>("B");
    b.SetEnabled(true);
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_FALSE(b.hasPath());
    ASSERT_TRUE(b.SetDestination({15, 0, 0}));
    tw.StepSeconds(10);
    EXPECT_LT(glm::distance(tw.Obj("B").transform().position(), glm::vec3(15, 0, 0)), 0.12f);
}

TEST_F(NavTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    Load({Ground("West", {-11, 0, 0}, {18, 0.1f, 18}), Ground("East", {11, 0, 0}, {18, 0.1f, 18}),
          Agent("Dog", {-10, 0, 0})});
    auto& dog = tw.Get<NavAgent>("Dog");
    ASSERT_TRUE(dog.SetDestination({10, 0, 0}));
    EXPECT_EQ(dog.pathStatus(), NavPathStatus::Partial);
    EXPECT_FALSE(dog.SetDestination({200, 0, 0}));  // nowhere near the mesh: the old errand stands
    NavPath path;
    ASSERT_EQ(mesh().CalculatePath({-10, 0, 0}, {10, 0, 0}, path), NavPathStatus::Partial);
    EXPECT_LT(glm::distance(dog.destination(), path.corners.back()), 0.01f);
    tw.StepSeconds(6);
    EXPECT_LT(glm::distance(tw.Obj("Dog").transform().position(), path.corners.back()), 0.1f);
    EXPECT_EQ(glm::length(dog.velocity()), 0.0f);
}

TEST_F(NavTest, ManyAgentsGrowTheCrowd) {
    std::vector<json> objects = {Ground("Ground", {}, {80, 0.1f, 80})};
    for (int i = 0; i < 40; ++i)
        objects.push_back(
            Agent("Dog" + std::to_string(i), {-30.0f + 1.5f * static_cast<float>(i), 0, -30}));
    Load(objects);
    for (int i = 0; i < 40; ++i) {
        auto& a = tw.Get<NavAgent>("Dog" + std::to_string(i));
        ASSERT_TRUE(a.isOnNavMesh()) << i;
        ASSERT_TRUE(a.SetDestination({-30.0f + 1.5f * static_cast<float>(i), 0, 30}));
    }
    tw.StepSeconds(25);
    for (int i = 0; i < 40; ++i)
        EXPECT_LT(tw.Obj("Dog" + std::to_string(i)).transform().position().z, 30.2f);
    int arrived = 0;
    for (int i = 0; i < 40; ++i)
        arrived += tw.Obj("Dog" + std::to_string(i)).transform().position().z > 29.0f;
    EXPECT_EQ(arrived, 40);
}

}  // namespace
}  // namespace dog::test
