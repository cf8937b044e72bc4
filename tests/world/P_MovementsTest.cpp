// The touch third-person controller on flat ground: moves relative to the
// camera, turns smoothly, sprints, jumps, falls and attacks.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/touch/TouchControls.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"
#include "world/P_Movements.h"

namespace dog {
namespace {

using namespace dog::test;

// Runs P_Movements on a hero with a character controller and an animator, driven through the same
// TouchControls axes and buttons that the tests set. Each test calls Load first, since the
// accessors look the hero up by path in the loaded scene.
class ThirdPerson : public ::testing::Test {
  protected:
    TestWorld tw;

    // The camera's yaw decides which way the stick's forward points, height is where the hero's
    // feet start, and jumpHeight goes straight into the component's field.
    void Load(float camYaw = 0, float height = 0, float jumpHeight = 5) {
        // A box 1 thick centred at y -0.5 has its top at y 0, so the hero's y reads directly as
        // height above the ground.
        json ground = Obj("Ground", {0, -0.5f, 0},
                          json::array({{{"type", "BoxCollider"}, {"size", Vec({100, 1, 100})}}}));
        json cam = Obj("Cam", {0, 5, -10});
        cam["rotation"] = Vec({0, camYaw, 0});
        // Idle is the state the animator starts in, so finding Jump or Attack later means the
        // controller asked for it.
        json animator = {{"type", "Animator"},
                         {"defaultState", "Idle"},
                         {"states", json::array({{{"name", "Idle"}, {"loop", true}},
                                                 {{"name", "Jump"}, {"length", 0.8}},
                                                 {{"name", "Attack"}, {"length", 0.5}}})}};
        json hero = Obj("Hero", {0, height, 0},
                        json::array({{{"type", "CharacterController"},
                                      {"radius", 0.4},
                                      {"height", 1.8},
                                      {"center", Vec({0, 0.9f, 0})}},
                                     animator,
                                     {{"type", "P_Movements"},
                                      {"controller", Ref_("Hero", "CharacterController")},
                                      {"cam", Ref_("Cam")},
                                      {"animator", Ref_("Hero", "Animator")},
                                      {"walkSpeed", 4},
                                      {"sprintSpeed", 8},
                                      {"jumpHeight", jumpHeight}}}));
        tw.Load(json{{"objects", json::array({ground, cam, hero})}}.dump());
        // These are 12 frames. A hero loaded high up is still falling when they end.
        tw.StepSeconds(0.2);  // settle on the ground
    }
    // The axes are set once and hold while the test steps on, so a stick stays deflected until the
    // next call.
    void Stick(float x, float z) {
        touch().SetAxis("Horizontal", x);
        touch().SetAxis("Vertical", z);
    }
    TouchControls& touch() { return tw.world.System<TouchControls>(); }
    P_Movements& mover() { return tw.Get<P_Movements>("Hero"); }
    Animator& anim() { return tw.Get<Animator>("Hero"); }
    glm::vec3 at() { return tw.Obj("Hero").transform().position(); }
    // Adding 360 before the remainder brings a negative angle into the range 0 to 360: -90 becomes
    // 270.
    float yaw() { return std::fmod(tw.Obj("Hero").transform().eulerAngles().y + 360, 360.0f); }
};

TEST_F(ThirdPerson, WalksWhereTheStickPointsSeenFromTheCamera) {
    Load(90);  // the camera looks along +x
    Stick(0, 1);
    tw.StepSeconds(1);
    // One second at walkSpeed 4 covers about 4 units; the tolerance leaves room for the start of
    // the walk.
    EXPECT_NEAR(at().x, 4, 0.3f) << "walkSpeed 4 along the camera's forward";
    EXPECT_NEAR(at().z, 0, 0.05f);
    EXPECT_NEAR(at().y, 0, 0.05f) << "kept on the ground";
    EXPECT_NEAR(yaw(), 90, 1.0f) << "turned to face the way it goes";
    EXPECT_FLOAT_EQ(anim().GetFloat("Blend"), 1.0f);
}

TEST_F(ThirdPerson, TheTurnIsSmoothedNotSnapped) {
    Load();
    Stick(1, 0);  // right: heading 90
    tw.Step(2);   // at least one physics step
    // Read after only two frames, so that a turn which jumped straight to 90 would fail the upper
    // bound.
    float first = yaw();
    EXPECT_GT(first, 0.5f);
    EXPECT_LT(first, 60.0f) << "one step turns part of the way";
    tw.StepSeconds(1);
    EXPECT_NEAR(yaw(), 90, 1.0f);
}

TEST_F(ThirdPerson, ASmallDeflectionIsIdleAndDoesNotTurn) {
    Load();
    // A deflection of 0.1 is too small to move or turn the hero, yet the Blend parameter still
    // receives the raw 0.1.
    Stick(0.1f, 0);
    tw.StepSeconds(0.5);
    EXPECT_NEAR(at().x, 0, 0.01f);
    EXPECT_NEAR(yaw(), 0, 0.01f);
    EXPECT_NEAR(anim().GetFloat("Blend"), 0.1f, 1e-4f);
}

TEST_F(ThirdPerson, SprintIsFasterAndBlendsAtThreeWhateverTheDeflection) {
    Load();
    mover().Sprint(true);
    // Half deflection tells the two rules apart: scaled by the stick, the hero would cover 4 units
    // in the second instead of 8, and Blend would be 0.5 instead of 3.
    Stick(0, 0.5f);
    tw.StepSeconds(1);
    EXPECT_NEAR(at().z, 8, 0.4f) << "the full sprint speed, even at half deflection";
    EXPECT_FLOAT_EQ(anim().GetFloat("Blend"), 3.0f);
    mover().Sprint(false);
    tw.Step(2);
    // With sprint off, Blend goes back to following the stick, which is still held at 0.5.
    EXPECT_NEAR(anim().GetFloat("Blend"), 0.5f, 1e-4f);
}

TEST_F(ThirdPerson, HoldingJumpRelaunchesOnEveryLanding) {
    // The button is never released during the loop, so each launch after the first comes from
    // landing with it held.
    Load();
    touch().SetButton("Jump", true);
    tw.Step(2);
    EXPECT_EQ(anim().currentState(), "Jump");
    float peak = 0;
    int launches = 0;
    bool wasUp = false;
    // 240 frames are 4 s. A hop lasts 2 * 5 / 9.81, about 1.02 s, so at least three launches fit
    // even with some delay on the ground.
    for (int i = 0; i < 240; ++i) {
        tw.Step();
        peak = std::max(peak, at().y);
        bool up = at().y > 0.05f;
        // Counts only the change from grounded to airborne. wasUp starts false, so the hop already
        // begun by the two steps above is counted on the first pass.
        if (up && !wasUp) ++launches;
        wasUp = up;
    }
    // 5 m/s up under 9.81 m/s²: about 1.27 m high, about a second a hop.
    EXPECT_NEAR(peak, 1.27f, 0.15f);
    // The jumpHeight of 5 acts as the launch speed, not as a height: 5 * 5 / (2 * 9.81) gives the
    // peak of 1.27.
    EXPECT_GE(launches, 3);
    touch().SetButton("Jump", false);
    // Two seconds outlast a hop already under way, so the hero has landed for good.
    tw.StepSeconds(2);
    EXPECT_NEAR(at().y, 0, 0.05f);
    // At rest the vertical speed is held at kGroundStick instead of building up under gravity.
    EXPECT_FLOAT_EQ(mover().yspeed, P_Movements::kGroundStick);
}

TEST_F(ThirdPerson, FallsUnderThePhysicsGravityWhenOffTheGround) {
    Load(0, 10);
    // The 0.2 s inside Load have already given the hero about 9.81 * 0.2, or 2 m/s, of downward
    // speed.
    EXPECT_LT(mover().yspeed, -1.0f);
    // A fall from 10 units takes about 1.4 s, so 3 s leave ample time to land.
    tw.StepSeconds(3);
    EXPECT_NEAR(at().y, 0, 0.05f);
}

TEST_F(ThirdPerson, AnAttackPressPlaysTheAttack) {
    Load();
    touch().SetButton("Attack", true);
    // The attack clip is 0.5 s long, so it is still the current state after two frames.
    tw.Step(2);
    EXPECT_EQ(anim().currentState(), "Attack");
}

// The shipped template: a touch-driven character a map drops in, steering by
// the main camera when given no camera of its own.
class TouchHeroTemplate : public ::testing::Test,
                          protected test::ShippedScenes,
                          protected test::TestWorld {};

TEST_F(TouchHeroTemplate, WalksByTheMainCamerasHeadingAndAttacks) {
    // The world gets the library before the load.
    world.SetScenes(&lib);
    // The test:: qualifier is needed because this fixture derives from TestWorld, whose own Obj
    // looks up a path and would hide the JSON builder.
    json ground = test::Obj("Ground", {0, -0.5f, 0},
                            json::array({{{"type", "BoxCollider"}, {"size", Vec({100, 1, 100})}}}));
    json cam = test::Obj("MainCamera", {0, 5, -10}, json::array({{{"type", "Camera"}}}));
    cam["tag"] = "MainCamera";
    // A yaw of -90 turns the camera's forward from +z to -x, so a missed camera heading would show
    // up as movement along z.
    cam["rotation"] = Vec({0, -90, 0});
    json hero = {{"id", "Hero"}, {"template", "TouchHero"}};
    json doc = {{"objects", json::array({ground, cam, hero})}};
    // Staged by hand instead of through TestWorld::Load, which passes no library; the hero here is
    // given only as a template name.
    world.LoadStaged(StageSceneText(world, doc.dump(), "Hero.scene.json", &lib), "Hero");
    StepSeconds(0.2);
    auto& touch = world.System<TouchControls>();
    touch.SetAxis("Vertical", 1);
    StepSeconds(1);
    // The scene text sets no tag on the hero, so the Player tag has to come from the template.
    glm::vec3 at = world.FindWithTag("Player")->transform().position();
    EXPECT_NEAR(at.x, -4, 0.3f) << "forward is the camera's, along -x";
    EXPECT_NEAR(at.z, 0, 0.05f);
    // The stick is centred first, so the attack is pressed without any movement input.
    touch.SetAxis("Vertical", 0);
    touch.SetButton("Attack", true);
    Step(2);
    EXPECT_EQ(world.FindWithTag("Player")->GetComponent<Animator>()->currentState(), "Attack");
}

}  // namespace
}  // namespace dog
