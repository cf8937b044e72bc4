// The small self-running props: spinners, the back-and-forth mover, one-shot
// pushes and removals, group switch-off, animation tweaks and camera shake.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rpg_toolkit/OrbitCamera.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"
#include "world/Rotaterabm.h"
#include "world/UpDownObjectC.h"

namespace dog {
namespace {

using namespace dog::test;

// Puts one component on an object named Prop at the origin, optionally rotated, with any further
// objects beside it in the scene. Each LoadOne replaces the previous scene, so a test can run
// several cases in the same world, but a reference taken from the earlier scene must not be used
// afterwards.
class WorldProps : public ::testing::Test {
  protected:
    TestWorld tw;
    void LoadOne(json component, glm::vec3 rotation = {}, json extra = json::array()) {
        json prop = Obj("Prop", {}, json::array({std::move(component)}));
        prop["rotation"] = Vec(rotation);
        json objects = json::array({prop});
        for (auto& o : extra) objects.push_back(o);
        tw.Load(json{{"objects", objects}}.dump());
    }
    Transform& prop() { return tw.Obj("Prop").transform(); }
};

// Gives the unsigned angle in degrees, from 0 to 180. The clamp matters because rounding can push
// the dot product of two nearly equal unit vectors just above 1, where acos returns NaN.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Each spinner over one second from a tilted start: which own axis it keeps,
// and how far the others turn.
TEST_F(WorldProps, SpinnersTurnAboutTheirOwnAxesAtTheirSpeeds) {
    // keptAxis is the axis the prop spins about. movedAxis is perpendicular to it, so the angle it
    // sweeps equals the whole turn; an axis at a slant would sweep less.
    struct Case {
        const char* type;
        const char* speedField;
        float speed;
        glm::vec3 keptAxis;  // own axis that must not move
        glm::vec3 movedAxis;
    } cases[] = {
        {"RotateObjects", "rotationSpeed", 30, {0, 1, 0}, {0, 0, 1}},
        {"RotateObjectsPorpeller_2", "rotationSpeed", 90, {0, 0, 1}, {0, 1, 0}},
        {"moveObstacle", "speed", 45, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The tilted start separates a spin about the prop's own axis from one about the world's,
        // which would look the same on an upright prop.
        LoadOne({{"type", c.type}, {c.speedField, c.speed}}, {20, 0, 10});
        glm::quat start = prop().rotation();
        tw.StepSeconds(1);
        glm::quat end = prop().rotation();
        EXPECT_LT(AngleBetween(start * c.keptAxis, end * c.keptAxis), 0.05f);
        // After one second the swept angle equals the speed in degrees. This works because each
        // speed here is below 180, the largest angle AngleBetween can report.
        EXPECT_NEAR(AngleBetween(start * c.movedAxis, end * c.movedAxis), c.speed, 0.5f);
    }
}

TEST_F(WorldProps, RotateSpinsItsYawAHundredDegreesASecond) {
    LoadOne({{"type", "Rotate"}}, {10, 30, 0});
    // Half a second at 100 degrees a second adds 50 to the starting yaw of 30, giving 80, while
    // the pitch of 10 stays.
    tw.StepSeconds(0.5);
    glm::vec3 e = prop().eulerAngles();
    EXPECT_NEAR(e.x, 10, 0.05f);
    EXPECT_NEAR(std::fmod(e.y + 360, 360.0f), 80, 0.5f);
}

TEST_F(WorldProps, ImageRotatorSpinsFromZeroNotFromItsFirstRotation) {
    // The starting yaw of 45 is there to be lost: the component writes its whole rotation from its
    // own angle, 60 * 0.5 = 30 about z, and so yaw ends at 0.
    LoadOne({{"type", "ImageRotator"}, {"MoveDirectionSpeed", 60}}, {0, 45, 0});
    tw.StepSeconds(0.5);
    glm::vec3 e = prop().eulerAngles();
    EXPECT_NEAR(e.y, 0, 0.05f);
    EXPECT_NEAR(e.z, 30, 0.5f);
}

TEST_F(WorldProps, RotaterabmKeepsYawAndRollThenSnapsItsPitchToZeroOnStop) {
    LoadOne({{"type", "Rotaterabm"}}, {0, 40, 15});
    // Kept to three frames, at most 400 * 0.05 = 20 degrees of pitch. Past 90 degrees the same
    // orientation can read back as different Euler angles, with yaw and roll flipped, and the
    // checks on them would no longer hold.
    tw.StepSeconds(0.05);
    auto& r = tw.Get<Rotaterabm>("Prop");
    EXPECT_TRUE(r.isrotate);
    glm::vec3 e = prop().eulerAngles();
    EXPECT_NEAR(e.y, 40, 0.1f);
    EXPECT_NEAR(e.z, 15, 0.1f);
    EXPECT_GT(std::abs(std::remainder(e.x, 360.0f)), 10) << "pitching at 400 degrees a second";
    r.Stoprotate();
    // Stoprotate is followed by a frame before the pitch is read, since the snap to zero is
    // applied in the step.
    tw.Step();
    e = prop().eulerAngles();
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 0.05f);
    EXPECT_NEAR(e.y, 40, 0.1f);
    EXPECT_NEAR(e.z, 15, 0.1f);
}

TEST_F(WorldProps, UpDownObjectRisesForItsDurationThenSinksBack) {
    // moveY is a speed: 5 units a second for a duration of 1 s lifts the prop to about 5.
    LoadOne({{"type", "UpDownObjectC"}, {"moveY", 5}, {"duration", 1}});
    tw.StepSeconds(1);
    float top = prop().position().y;
    EXPECT_NEAR(top, 5, 0.2f);
    // The extra 0.05 s allows for the turn falling a frame or so late; the wide tolerance on the
    // height covers the same.
    tw.StepSeconds(1.05);
    EXPECT_NEAR(prop().position().y, 0, 0.3f);
    // The component reverses by flipping the sign of its own moveY field, so a negative value
    // means it has turned an odd number of times.
    EXPECT_LT(tw.Get<UpDownObjectC>("Prop").moveY, 0) << "turned once, sinking";
}

TEST_F(WorldProps, UpDownObjectMovesAlongItsOwnAxes) {
    // The duration of 10 s keeps the prop from turning back within the second measured, so it
    // covers 2 * 1 = 2 units.
    LoadOne({{"type", "UpDownObjectC"}, {"moveY", 0}, {"moveZ", 2}, {"duration", 10}}, {0, 90, 0});
    tw.StepSeconds(1);
    EXPECT_NEAR(prop().position().x, 2, 0.1f) << "own forward is world +x after a 90 degree yaw";
    EXPECT_NEAR(prop().position().z, 0, 0.01f);
}

TEST_F(WorldProps, AutoSetRotationSetsItsAnglesOnce) {
    LoadOne({{"type", "AutoSetRotation"}, {"rotationSet", Vec({0, 135, 0})}});
    tw.Step();
    EXPECT_NEAR(prop().eulerAngles().y, 135, 0.05f);
    // Overwrites the angle by hand; it would return to 135 if the component set it on every frame.
    prop().SetEulerAngles({0, 10, 0});
    tw.Step(5);
    EXPECT_NEAR(prop().eulerAngles().y, 10, 0.05f);
}

TEST_F(WorldProps, DestroyObjectRemovesItsObjectAfterItsDuration) {
    LoadOne({{"type", "DestroyObjectC"}, {"duration", 0.5}});
    // 24 frames stay short of the 0.5 s duration, and the 12 that follow go past it, so the
    // removal is pinned between 0.4 and 0.6 s.
    tw.StepSeconds(0.4);
    EXPECT_NE(tw.world.FindByName("Prop"), nullptr);
    tw.StepSeconds(0.2);
    EXPECT_EQ(tw.world.FindByName("Prop"), nullptr);
}

TEST_F(WorldProps, AutoAddForcePushesItsOwnBodyOnceAlongItsOwnAxis) {
    // Gravity is off, so the push is the only thing that changes the velocity and the prop cannot
    // fall onto anything.
    json body = {{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 1}};
    json box = {{"type", "BoxCollider"}};
    json prop =
        Obj("Prop", {0, 5, 0}, json::array({body, box, {{"type", "AutoAddForce"}, {"force", 50}}}));
    // The yaw makes the prop's own axis differ from the world's: a push along world z would show
    // up in v.z, which has to stay at zero.
    prop["rotation"] = Vec({0, 90, 0});
    tw.Load(json{{"objects", json::array({prop})}}.dump());
    tw.StepSeconds(0.5);
    glm::vec3 v = tw.Get<Rigidbody>("Prop").velocity();
    // Own -z is world -x after the yaw; one step's push of 50 N on 1 kg.
    EXPECT_LT(v.x, -0.5f);
    EXPECT_NEAR(v.z, 0, 0.01f);
    glm::vec3 later = v;
    tw.StepSeconds(0.5);
    // With no gravity and no second push the speed must hold; a force applied on every step would
    // keep raising it.
    EXPECT_NEAR(tw.Get<Rigidbody>("Prop").velocity().x, later.x, 0.01f) << "pushed only once";
}

TEST_F(WorldProps, OndisbaleSwitchesItsGroupOffWhenDisabledOrDestroyed) {
    // A and B stand beside Prop and not under it, so switching Prop off does not reach them
    // through the hierarchy.
    json group = json::array({Obj("A"), Obj("B")});
    LoadOne({{"type", "Ondisbale"}, {"TurnOff", json::array({Ref_("A"), Ref_("B")})}}, {}, group);
    // No step follows, so the group has to be switched off within the SetActive call itself.
    tw.Obj("Prop").SetActive(false);
    EXPECT_FALSE(tw.Obj("A").activeSelf());
    EXPECT_FALSE(tw.Obj("B").activeSelf());

    // Switches the group and Prop back on, so that finding the group off again can only come from
    // the destroy.
    tw.Obj("A").SetActive(true);
    tw.Obj("B").SetActive(true);
    tw.Obj("Prop").SetActive(true);
    tw.world.Destroy(&tw.Obj("Prop"));
    // The destroy is checked after a frame, unlike the switch-off above.
    tw.Step();
    EXPECT_FALSE(tw.Obj("A").activeSelf());
    EXPECT_FALSE(tw.Obj("B").activeSelf());
}

TEST_F(WorldProps, SetAnimationSpeedSpeedsUpTheListedClipsOrAsksForTheModel) {
    json model =
        Obj("Model", {},
            json::array({{{"type", "LegacyAnimation"},
                          {"clips", json::array({{{"name", "Run"}}, {{"name", "Idle"}}})}}}));
    // Only Run is listed, so Idle serves as the control and has to keep the default speed of 1.
    LoadOne({{"type", "SetAnimationSpeedC"},
             {"model", Ref_("Model")},
             {"animations", json::array({"Run"})},
             {"speed", 2.0}},
            {}, json::array({model}));
    tw.Step();
    auto& anim = tw.Get<LegacyAnimation>("Model");
    // The clips keep the order of the JSON array, so index 0 is Run and index 1 is Idle.
    EXPECT_FLOAT_EQ(anim.clips[0].speed, 2.0f) << "Run";
    EXPECT_FLOAT_EQ(anim.clips[1].speed, 1.0f) << "Idle";

    // Without a model the component logs a message instead, and exactly one is expected.
    LoadOne({{"type", "SetAnimationSpeedC"}});
    tw.Step();
    EXPECT_EQ(tw.console.Count("Please assign the model"), 1);
}

TEST_F(WorldProps, UpperBodyMixStopsAtTheFirstEmptyClip) {
    // The bone is made a child of the model, so that the mix has a transform inside the animated
    // hierarchy to apply to.
    json bone = Obj("Spine");
    json model =
        Obj("Model", {},
            json::array({{{"type", "LegacyAnimation"},
                          {"clips", json::array({{{"name", "Wave"}}, {{"name", "Bark"}}})}}}),
            true, json::array({bone}));
    // Bark is a real clip of the model but comes after the empty entry, so its lack of a mixing
    // transform shows that the list is cut off there and the empty entry is not just skipped.
    LoadOne({{"type", "UpperBodyAnimationMixC"},
             {"mainModel", Ref_("Model")},
             {"upperBody", Ref_("Spine")},
             {"animationFile", json::array({"Wave", "", "Bark"})}},
            {}, json::array({model}));
    tw.Step();
    auto& anim = tw.Get<LegacyAnimation>("Model");
    EXPECT_EQ(anim.mixingTransforms("Wave"), std::vector<std::string>{"Spine"});
    EXPECT_TRUE(anim.mixingTransforms("Bark").empty());
}

TEST_F(WorldProps, ShakeCameraShakesAShakableMainCameraAndSettlesBack) {
    json cam = Obj("MainCamera", {0, 10, -20},
                   json::array({{{"type", "Camera"}}, {{"type", "CameraShake"}}}));
    // The shaking component holds no reference to a camera; the tag is what marks this one as the
    // main camera.
    cam["tag"] = "MainCamera";
    LoadOne({{"type", "ShakeCameraC"}, {"shakeValue", 0.5}, {"shakeDuration", 0.3}}, {},
            json::array({cam}));
    // Two frames are enough for the shake to start and are well inside its 0.3 s.
    tw.Step(2);
    auto& shake = tw.Get<CameraShake>("MainCamera");
    EXPECT_TRUE(shake.shaking());
    EXPECT_GT(glm::length(shake.offset()), 0.0f);
    // Each axis may be off by up to shakeValue, so the longest possible offset is the diagonal of
    // a cube, 0.5 * sqrt(3), about 0.87.
    EXPECT_LE(glm::length(shake.offset()), 0.5f * std::sqrt(3.0f));
    tw.StepSeconds(0.5);
    EXPECT_FALSE(shake.shaking());
    // The camera must return to its starting place, so the shake may not leave a rest of its
    // offset in the position.
    glm::vec3 p = tw.Obj("MainCamera").transform().position();
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 10, -20)), 0, 1e-4f) << "back where it stood";
}

TEST_F(WorldProps, ShakeCameraShakesTheActionLayersOrbitCamera) {
    // This camera has an OrbitCamera in place of CameraShake, so the shake has to go through the
    // orbit camera's own fields.
    json cam = Obj(
        "MainCamera", {0, 10, -20},
        json::array({{{"type", "Camera"}}, {{"type", "OrbitCamera"}, {"target", Ref_("Prop")}}}));
    cam["tag"] = "MainCamera";
    LoadOne({{"type", "ShakeCameraC"}, {"shakeValue", 0.4}, {"shakeDuration", 0.6}}, {},
            json::array({cam}));
    tw.Step(2);
    auto& orbit = tw.Get<OrbitCamera>("MainCamera");
    EXPECT_FLOAT_EQ(orbit.shakeDuration, 0.6f);
    // Two frames use up about 0.03 of the 0.6 s, so more than 0.5 s must be left.
    EXPECT_GT(orbit.shakeLeft(), 0.5f);
}

TEST_F(WorldProps, ShakeCameraLeavesACameraWithoutAShakeAlone) {
    // The camera carries neither CameraShake nor OrbitCamera, so the component finds nothing to
    // shake.
    json cam = Obj("MainCamera", {0, 10, -20}, json::array({{{"type", "Camera"}}}));
    cam["tag"] = "MainCamera";
    LoadOne({{"type", "ShakeCameraC"}}, {}, json::array({cam}));
    tw.Step(3);
    // Compared exactly, with no tolerance, because nothing should have written to the position at
    // all.
    EXPECT_EQ(tw.Obj("MainCamera").transform().position(), glm::vec3(0, 10, -20));
}

}  // namespace
}  // namespace dog
