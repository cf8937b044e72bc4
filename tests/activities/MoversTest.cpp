// The waypoint mover and the rotator, stepped at 60 fps.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "activities/GenericRotate.h"
#include "activities/GenericTargetMovement.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

class Mover : public ::testing::Test {
  protected:
    test::TestWorld tw;

    // A mover at the origin and waypoints W0, W1, ... at `points`.
    void Load(const std::vector<glm::vec3>& points, float speed = 5, bool enabled = true) {
        json objects = json::array(), refs = json::array();
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::string id = "W" + std::to_string(i);
            objects.push_back(Obj(id, points[i]));
            refs.push_back({{"ref", id}});
        }
        objects.push_back(Obj("Mover", {0, 0, 0},
                              {{{"type", "GenericTargetMovement"},
                                {"targets", refs},
                                {"moveSpeed", speed},
                                {"enabled", enabled}}}));
        tw.Load(json{{"objects", objects}}.dump());
    }
    GenericTargetMovement& mover() { return tw.Get<GenericTargetMovement>("Mover"); }
    Transform& at() { return tw.Obj("Mover").transform(); }
};

TEST_F(Mover, WalksTheChainAndStopsAfterTheLast) {
    Load({{0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    EXPECT_EQ(tw.console.Count("Index :0"), 1);
    EXPECT_NEAR(glm::length(at().forward() - glm::vec3(0, 0, 1)), 0, 1e-5f);
    tw.StepSeconds(0.15);  // 0.75 m: 0.25 short of W0, still on the way
    EXPECT_EQ(mover().currentTargetIndex(), 0);
    EXPECT_NEAR(at().position().z, 0.75f, 1e-4f);
    tw.Step(2);  // within 0.1 of W0: on to W1, turned to face it
    EXPECT_EQ(mover().currentTargetIndex(), 1);
    glm::vec3 facing = glm::normalize(glm::vec3(1, 0, 1) - at().position());
    EXPECT_NEAR(glm::length(at().forward() - facing), 0, 1e-4f);
    tw.StepSeconds(1);
    EXPECT_EQ(mover().currentTargetIndex(), 3);
    EXPECT_FALSE(mover().enabled());
    EXPECT_EQ(tw.console.Count("Reached the final target."), 1);
    glm::vec3 end = at().position();
    EXPECT_LT(glm::length(end - glm::vec3(1, 0, 0)), 0.1f);
    tw.Step(30);
    EXPECT_EQ(at().position(), end);
}

// The reach test runs once a frame, after the move, so even waypoints closer
// together than a frame's travel are taken one per frame.
TEST_F(Mover, WaypointsFiveCentimetresApartAdvanceOnePerFrame) {
    std::vector<glm::vec3> points;
    for (int i = 1; i <= 12; ++i) points.push_back({0.05f * static_cast<float>(i), 0, 0});
    Load(points);
    for (int frame = 1; frame <= 12; ++frame) {
        tw.Step();
        EXPECT_EQ(mover().currentTargetIndex(), frame);
        EXPECT_NEAR(at().position().x, 0.05f * static_cast<float>(frame), 1e-5f)
            << "never past a waypoint";
    }
    EXPECT_FALSE(mover().enabled());
}

// The sprint: a new speed takes effect in the next frame, with no turn.
TEST_F(Mover, SpeedChangedMidSegmentAppliesNextFrameWithoutTurning) {
    Load({{0, 0, 100}}, 5.2f);
    tw.Step(10);
    glm::quat heading = at().rotation();
    float z = at().position().z;
    EXPECT_NEAR(z, 10 * 5.2f * kFrame, 1e-3f);
    mover().moveSpeed = 6.5f;
    tw.Step();
    EXPECT_NEAR(at().position().z - z, 6.5f * kFrame, 1e-4f);
    EXPECT_EQ(at().rotation(), heading);
    EXPECT_EQ(mover().currentTargetIndex(), 0);
}

// A full look-at: a higher waypoint tilts the mover; a moving one is chased.
TEST_F(Mover, TiltsTowardsAHigherWaypointAndFollowsItWhenItMoves) {
    Load({{0, 10, 10}, {0, 0, 50}});
    glm::vec3 up = glm::normalize(glm::vec3(0, 1, 1));
    EXPECT_NEAR(glm::length(at().forward() - up), 0, 1e-5f);
    tw.Step(30);
    tw.Obj("W0").transform().SetPosition({20, 10, 10});
    glm::vec3 before = at().position();
    tw.Step();
    glm::vec3 dir = glm::normalize(at().position() - before);
    EXPECT_NEAR(glm::length(dir - glm::normalize(glm::vec3(20, 10, 10) - before)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(at().forward() - up), 0, 1e-5f) << "no turn between waypoints";
}

// Enabling again starts over at the first waypoint, from where it stands.
TEST_F(Mover, EnablingAgainRestartsTheChain) {
    Load({{0, 0, 2}, {2, 0, 2}}, 5, false);
    EXPECT_EQ(tw.console.Count("Index :"), 0);
    tw.Step(10);
    EXPECT_EQ(at().position(), glm::vec3(0));
    mover().SetEnabled(true);
    tw.StepSeconds(0.6);
    EXPECT_EQ(mover().currentTargetIndex(), 1);
    mover().SetEnabled(false);
    glm::vec3 halted = at().position();
    tw.Step(10);
    EXPECT_EQ(at().position(), halted);
    mover().SetEnabled(true);
    EXPECT_EQ(mover().currentTargetIndex(), 0);
    EXPECT_EQ(tw.console.Count("Index :0"), 2);
    tw.Step();
    EXPECT_LT(glm::length(at().position() - glm::vec3(0, 0, 2)),
              glm::length(halted - glm::vec3(0, 0, 2)));
}

TEST_F(Mover, WithoutWaypointsDoesNothing) {
    Load({});
    tw.StepSeconds(1);
    EXPECT_TRUE(mover().enabled());
    EXPECT_EQ(at().position(), glm::vec3(0));
    EXPECT_EQ(tw.console.Count("Index :"), 0);
}

TEST_F(Mover, DestroyedWaypointIsSkipped) {
    Load({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
    tw.world.Destroy(&tw.Obj("W1"));
    tw.StepSeconds(1);
    EXPECT_EQ(mover().currentTargetIndex(), 3);
    EXPECT_LT(glm::length(at().position() - glm::vec3(0, 0, 3)), 0.1f);
    EXPECT_EQ(tw.console.Count("waypoint 1 is empty"), 1);
}

TEST_F(Mover, HeldByTimeScaleZero) {
    Load({{0, 0, 10}});
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(1);
    EXPECT_EQ(at().position(), glm::vec3(0));
}

// ---- GenericRotate ----

float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// A rotator tilted 90 degrees about z: its own y axis is the world's -x, so
// a turn about the world's y would show.
TEST(Rotate, UpdateValuesTurnsAboutTheObjectsOwnAxes) {
    test::TestWorld tw;
    json spinner = Obj("Ride", {0, 0, 0}, {{{"type", "GenericRotate"}}});
    spinner["rotation"] = Vec({0, 0, 90});
    tw.Load(json{{"objects", {spinner, Obj("Other", {}, {{{"type", "GenericRotate"}}})}}}.dump());
    auto& ride = tw.Get<GenericRotate>("Ride");
    EXPECT_EQ(GenericRotate::instance.get(), &tw.Get<GenericRotate>("Other")) << "the most recent";

    Transform& t = tw.Obj("Ride").transform();
    glm::quat start = t.rotation();
    glm::vec3 ownUp = t.up();
    ride.UpdateValues(0, 60, 0);
    tw.StepSeconds(1);
    glm::quat want = start * glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
    EXPECT_LT(AngleBetween(t.rotation(), want), 0.05f);
    EXPECT_NEAR(glm::length(t.up() - ownUp), 0, 1e-4f);
    EXPECT_NEAR(glm::degrees(std::acos(
                    glm::clamp(glm::dot(t.forward(), start * glm::vec3(0, 0, 1)), -1.0f, 1.0f))),
                60, 0.05f);

    ride.UpdateValues(0, 0, 0);
    glm::quat held = t.rotation();
    tw.StepSeconds(0.5);
    EXPECT_EQ(t.rotation(), held);
}

}  // namespace
}  // namespace dog
