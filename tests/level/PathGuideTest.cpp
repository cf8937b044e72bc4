// The path guide on a small walkable square: ground probes, the periodic
// recomputation, Stop and Draw, an empty destination, and the line material.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "level/NavmeshPathDraw.h"
#include "platform/engine/Effects.h"
#include "platform/engine/SceneFile.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// A walkable 40 m square whose surface is at y = 0, the pivot of its object.
// Its solid box reaches from 0 to 6 m: a probe that took the height of the
// point hit (6) would ask the mesh for a point 6 m above it and find none.
json Ground() {
    json g = Obj(
        "Ground", {0, 0, 0},
        {{{"type", "NavSurface"}, {"size", Vec({40, 0.1f, 40})}, {"center", Vec({0, -0.05f, 0})}},
         {{"type", "BoxCollider"}, {"size", Vec({40, 6, 40})}, {"center", Vec({0, 3, 0})}}});
    g["layer"] = "Ground";
    return g;
}

json Guide(json fields = json::object(), json line = json::object()) {
    fields["type"] = "NavmeshPathDraw";
    line["type"] = "LineRenderer";
    return Obj("Guide", {-10, 8, -10}, {line, fields});
}

class PathGuide : public ::testing::Test {
  protected:
    test::TestWorld tw;

    void Load(json guideFields, json line = json::object()) {
        if (!guideFields.contains("destination")) guideFields["destination"] = {{"ref", "Dest"}};
        if (!guideFields.contains("groundLayers"))
            guideFields["groundLayers"] = LayerMask({"Ground"});
        json objects = {Ground(), Guide(guideFields, line), Obj("Dest", {5, 20, 5})};
        tw.Load(json{{"objects", objects}}.dump());
        tw.Step();  // the first run draws the first line
    }
    NavmeshPathDraw& guide() { return tw.Get<NavmeshPathDraw>("Guide"); }
    LineRenderer& line() { return tw.Get<LineRenderer>("Guide"); }
};

void ExpectNear(glm::vec3 got, glm::vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Drawn at the first run: both ends take the height of the ground's pivot,
// 20 m below the destination and 8 m below the guide.
TEST_F(PathGuide, EndsTakeTheHeightOfTheGroundObjectsPivot) {
    Load(json::object());
    EXPECT_EQ(NavmeshPathDraw::instance.get(), &guide());
    ASSERT_GE(line().positionCount(), 2);
    ExpectNear(line().positions.front(), {-10, 0, -10}, 0.25f);
    ExpectNear(line().positions.back(), {5, 0, 5}, 0.25f);
    EXPECT_TRUE(line().useWorldSpace);
}

// Probes that cannot see the ground keep the unprobed heights: the
// destination then hangs 20 m above the mesh and no path reaches it.
TEST_F(PathGuide, GroundOutsideTheProbeLayersLeavesTheHeightAsItIs) {
    Load({{"groundLayers", LayerMask({"Water"})}});
    EXPECT_EQ(line().positionCount(), 0);
    EXPECT_EQ(guide().path.status, NavPathStatus::Invalid);
}

// At 60 fps and 0.1 s the line follows a moving destination on every sixth
// or seventh frame, never in between.
TEST_F(PathGuide, RecomputesEverySixthOrSeventhFrame) {
    Load(json::object());
    ASSERT_GE(line().positionCount(), 2);
    SceneObject& dest = tw.Obj("Dest");
    std::vector<int> redrawn;
    glm::vec3 last = line().positions.back();
    for (int frame = 1; frame <= 120; ++frame) {
        dest.transform().SetPosition({5 + 0.05f * static_cast<float>(frame), 20, 5});
        tw.Step();
        ASSERT_GE(line().positionCount(), 2);
        glm::vec3 now = line().positions.back();
        bool changed = glm::length(now - last) > 1e-4f;
        EXPECT_EQ(changed, guide().time == 0.0f) << "frame " << frame;
        if (changed) redrawn.push_back(frame);
        last = now;
    }
    ASSERT_GE(redrawn.size(), 17u);
    EXPECT_LE(redrawn.front(), 7);
    for (std::size_t i = 1; i < redrawn.size(); ++i) {
        int gap = redrawn[i] - redrawn[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7)
            << "between frames " << redrawn[i - 1] << " and " << redrawn[i];
    }
}

TEST_F(PathGuide, WithoutPeriodicRecomputationOnlyDrawRedraws) {
    Load({{"recalculatePath", false}});
    ASSERT_GE(line().positionCount(), 2);
    SceneObject& dest = tw.Obj("Dest");
    glm::vec3 first = line().positions.back();
    dest.transform().SetPosition({-5, 20, 8});
    tw.StepSeconds(1);
    EXPECT_EQ(line().positions.back(), first);
    EXPECT_EQ(guide().time, 0.0f);
    guide().Draw();
    ASSERT_GE(line().positionCount(), 2);
    ExpectNear(line().positions.back(), {-5, 0, 8}, 0.25f);
}

// Stop hides the line and holds the timer until something calls Draw.
TEST_F(PathGuide, StopHidesTheLineUntilTheNextDraw) {
    Load(json::object());
    tw.Step(3);
    guide().Stop();
    EXPECT_TRUE(guide().stopped);
    EXPECT_EQ(line().positionCount(), 0);
    float held = guide().time;
    tw.StepSeconds(1);
    EXPECT_EQ(line().positionCount(), 0);
    EXPECT_EQ(guide().time, held);

    guide().Draw();
    EXPECT_FALSE(guide().stopped);
    EXPECT_GE(line().positionCount(), 2);
    // The periodic redraw runs again from the held time.
    tw.Obj("Dest").transform().SetPosition({0, 20, 12});
    tw.Step(7);
    ASSERT_GE(line().positionCount(), 2);
    ExpectNear(line().positions.back(), {0, 0, 12}, 0.25f);
}

// An empty destination keeps the line it had; it also does not undo Stop.
TEST_F(PathGuide, EmptyDestinationKeepsTheLastLine) {
    Load(json::object());
    std::vector<glm::vec3> before = line().positions;
    guide().UpdateDestination(nullptr);
    tw.StepSeconds(0.5);
    EXPECT_EQ(line().positions, before);
    guide().Stop();
    guide().Draw();
    EXPECT_TRUE(guide().stopped);
    EXPECT_EQ(line().positionCount(), 0);

    guide().UpdateDestination(&tw.Obj("Dest"));
    guide().Draw();
    EXPECT_GE(line().positionCount(), 2);
}

// The destination leaves the mesh: the line follows what Detour returns.
TEST_F(PathGuide, UnreachableDestinationDrawsWhatTheQueryGives) {
    Load(json::object());
    tw.Obj("Dest").transform().SetPosition({300, 20, 300});  // no ground, no mesh
    guide().Draw();
    EXPECT_EQ(guide().path.status, NavPathStatus::Invalid);
    EXPECT_EQ(line().positionCount(), 0);
}

TEST_F(PathGuide, LineWithoutMaterialGetsThePathMaterial) {
    Load(json::object());
    EXPECT_EQ(line().material, "material/path_mat");
    Load(json::object(), {{"material", "material/glow"}});
    EXPECT_EQ(line().material, "material/glow");
}

TEST_F(PathGuide, GuideWithoutLineStillRunsAndSaysSo) {
    json guide = Obj("Guide", {-10, 8, -10},
                     {{{"type", "NavmeshPathDraw"},
                       {"destination", {{"ref", "Dest"}}},
                       {"groundLayers", LayerMask({"Ground"})}}});
    tw.Load(json{{"objects", {Ground(), guide, Obj("Dest", {5, 20, 5})}}}.dump());
    tw.Step();
    EXPECT_EQ(tw.console.Count("has no LineRenderer"), 1);
    EXPECT_EQ(tw.Get<NavmeshPathDraw>("Guide").path.status, NavPathStatus::Complete);
    tw.StepSeconds(0.5);
}

}  // namespace
}  // namespace dog
