// Procedural animation of shape models: strides follow the ground covered,
// wheels roll with the distance, poses follow the Animator's state.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/PoseRig.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

constexpr const char* kRigged = R"json({
  "objects": [
    { "id": "dog", "name": "Dog",
      "components": [
        { "type": "Animator", "defaultState": "Idle", "states": [
            { "name": "Idle", "length": 1, "loop": true },
            { "name": "Eating", "length": 2, "loop": true } ] },
        { "type": "PoseRig", "strideLength": 1, "fullSpeed": 4, "limbs": [
            { "target": {"ref": "front"}, "motion": "Stride", "axis": [1, 0, 0], "amplitude": 30 },
            { "target": {"ref": "back"}, "motion": "Stride", "axis": [1, 0, 0], "amplitude": 30, "phase": 0.5 },
            { "target": {"ref": "wheel"}, "motion": "Roll", "axis": [1, 0, 0], "radius": 0.5 },
            { "target": {"ref": "head"}, "motion": "Pose", "state": "Eating", "axis": [1, 0, 0],
              "amplitude": 40, "offset": [0, -0.2, 0] } ] } ],
      "children": [
        { "id": "front", "name": "Front", "position": [0, 0.5, 0.4] },
        { "id": "back", "name": "Back", "position": [0, 0.5, -0.4] },
        { "id": "wheel", "name": "Wheel" },
        { "id": "head", "name": "Head", "position": [0, 0.8, 0.6] } ] }
  ]
})json";

// Degrees a part is turned about its x axis (the sign of the turn's angle).
float SwingX(const SceneObject& part) {
    const glm::vec3 down = part.transform().localRotation * glm::vec3(0, -1, 0);
    return glm::degrees(std::atan2(-down.z, -down.y));
}

class PoseRigTest : public ::testing::Test {
  protected:
    TestWorld tw;
    void SetUp() override { tw.Load(kRigged); }
    // Walks the dog along +z at `speed` m/s for `seconds`.
    void Walk(float speed, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / TestWorld::kFrame));
        for (int i = 0; i < frames; ++i) {
            tw.Obj("Dog").transform().localPosition.z +=
                speed * static_cast<float>(TestWorld::kFrame);
            tw.Step();
        }
    }
};

TEST_F(PoseRigTest, StandingStillKeepsTheLegsAtRest) {
    tw.StepSeconds(1.0);
    EXPECT_NEAR(SwingX(tw.Obj("Dog/Front")), 0.0f, 1e-3f);
    EXPECT_NEAR(SwingX(tw.Obj("Dog/Back")), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tw.Get<PoseRig>("Dog").speed(), 0.0f);
}

TEST_F(PoseRigTest, LegsSwingInStepWithTheGroundCoveredAndOppositePairsAlternate) {
    Walk(4.0f, 1.0);  // full speed long enough for the measured speed to settle
    PoseRig& rig = tw.Get<PoseRig>("Dog");
    EXPECT_NEAR(rig.speed(), 4.0f, 0.1f);
    EXPECT_NEAR(rig.gait(), 1.0f, 0.03f);
    // Watch a whole stride: the legs reach the full amplitude, always mirrored.
    float widest = 0;
    for (int i = 0; i < 15; ++i) {
        Walk(4.0f, TestWorld::kFrame);
        const float front = SwingX(tw.Obj("Dog/Front")), back = SwingX(tw.Obj("Dog/Back"));
        EXPECT_NEAR(front, -back, 0.5f);
        widest = std::max(widest, std::abs(front));
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LE(widest, 30.5f);

    // Slowing to a walk narrows the swing with the speed.
    Walk(1.0f, 1.5);
    widest = 0;
    for (int i = 0; i < 60; ++i) {
        Walk(1.0f, TestWorld::kFrame);
        widest = std::max(widest, std::abs(SwingX(tw.Obj("Dog/Front"))));
    }
    EXPECT_NEAR(widest, 30.0f * 0.25f, 1.0f);
}

TEST_F(PoseRigTest, WheelsTurnByTheDistanceOverTheirRadius) {
    // Half a turn of a 0.5 m wheel is pi * 0.5 m of road.
    tw.Step();  // the rig's first frame only notes where the model stands
    const double distance = glm::pi<double>() * 0.5;
    Walk(3.0f, distance / 3.0);
    const glm::quat q = tw.Obj("Dog/Wheel").transform().localRotation;
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 180.0f, 3.0f);
}

TEST_F(PoseRigTest, APoseFadesInWhileItsStatePlaysAndOutAfter) {
    Animator& anim = tw.Get<Animator>("Dog");
    SceneObject& head = tw.Obj("Dog/Head");
    anim.Play("Eating");
    tw.StepSeconds(1.0);
    EXPECT_NEAR(SwingX(head), 40.0f, 1.0f);
    EXPECT_NEAR(head.transform().localPosition.y, 0.6f, 0.01f);
    anim.Play("Idle");
    tw.StepSeconds(1.0);
    EXPECT_NEAR(SwingX(head), 0.0f, 1.0f);
    EXPECT_NEAR(head.transform().localPosition.y, 0.8f, 0.01f);
}

TEST_F(PoseRigTest, DisablingTheRigPutsEveryPartBackAtRest) {
    tw.Get<Animator>("Dog").Play("Eating");
    Walk(4.0f, 0.6);
    tw.Get<PoseRig>("Dog").SetEnabled(false);
    tw.Step();
    EXPECT_NEAR(SwingX(tw.Obj("Dog/Front")), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::angle(tw.Obj("Dog/Wheel").transform().localRotation), 0.0f, 1e-3f);
    EXPECT_NEAR(tw.Obj("Dog/Head").transform().localPosition.y, 0.8f, 1e-4f);
}

TEST(PoseRigSwayTest, AnIdleSwayShowsStandingAndFadesAtFullGait) {
    TestWorld tw;
    tw.Load(R"json({"objects": [{ "id": "man", "name": "Man",
      "components": [{ "type": "PoseRig", "fullSpeed": 2, "limbs": [
        { "target": {"ref": "arm"}, "motion": "Sway", "axis": [1, 0, 0], "amplitude": 10,
          "rate": 0.5, "offset": [0, 0.1, 0] } ] }],
      "children": [{ "id": "arm", "name": "Arm" }] }]})json");
    SceneObject& arm = tw.Obj("Man/Arm");
    // A quarter of a cycle in: the whole amplitude, turned and moved.
    tw.StepSeconds(0.5);
    EXPECT_NEAR(SwingX(arm), 10.0f, 0.5f);
    EXPECT_NEAR(arm.transform().localPosition.y, 0.1f, 0.005f);
    // Walking at full speed the fidget is gone.
    float widest = 0;
    for (int i = 0; i < static_cast<int>(3.0 / TestWorld::kFrame); ++i) {
        tw.Obj("Man").transform().localPosition.z += 3.0f * static_cast<float>(TestWorld::kFrame);
        tw.Step();
        if (i > 60) widest = std::max(widest, std::abs(SwingX(arm)));
    }
    EXPECT_LT(widest, 0.5f);
}

// Every rigged model that ships: each limb names a part of the model, and a
// model carried along at a trot moves some part of it.
class ShippedModelTest : public ShippedScenes, public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedModelTest, EveryLimbHasItsPartAndTheModelMovesWhenCarried) {
    TestWorld tw;
    const std::string scene =
        std::string(R"({"objects": [{"id": "m", "name": "M", "template": ")") + GetParam() +
        R"("}]})";
    tw.world.LoadStaged(StageSceneText(tw.world, scene, "Models.scene.json", &lib), "Models");
    SceneObject& model = tw.Obj("M");
    PoseRig* rig = model.GetComponent<PoseRig>();
    ASSERT_NE(rig, nullptr);
    for (const PoseLimb& limb : rig->limbs)
        EXPECT_TRUE(limb.target.get()) << "a limb without its part";
    auto pose = [&] {
        std::vector<glm::quat> out;
        for (const PoseLimb& limb : rig->limbs)
            if (SceneObject* p = limb.target.get()) out.push_back(p->transform().localRotation);
        return out;
    };
    tw.Step();
    const auto rest = pose();
    float change = 0;
    for (int i = 0; i < 40; ++i) {
        model.transform().localPosition.z += 0.05f;
        tw.Step();
        const auto moving = pose();
        for (std::size_t j = 0; j < rest.size(); ++j)
            change = std::max(change, glm::angle(glm::inverse(rest[j]) * moving[j]));
    }
    EXPECT_GT(glm::degrees(change), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedModelTest,
                         ::testing::Values("DogLabrador", "DogShepherd", "DogTatra", "DogHusky",
                                           "DogRival", "DogRivalTwo", "Cat", "Boy", "Butcher",
                                           "Bystander", "BystanderTwo", "CarRed", "CarBlue",
                                           "CarYellow", "Ambulance"));

// Townsfolk and the cat are seldom walking: standing about, some limb of
// theirs must visibly move, or the town looks frozen.
class IdleModelTest : public ShippedScenes, public ::testing::TestWithParam<const char*> {};

TEST_P(IdleModelTest, AModelStandingStillFidgets) {
    TestWorld tw;
    const std::string scene =
        std::string(R"({"objects": [{"id": "m", "name": "M", "template": ")") + GetParam() +
        R"("}]})";
    tw.world.LoadStaged(StageSceneText(tw.world, scene, "Models.scene.json", &lib), "Models");
    PoseRig* rig = tw.Obj("M").GetComponent<PoseRig>();
    ASSERT_NE(rig, nullptr);
    std::vector<SceneObject*> parts;
    for (const PoseLimb& limb : rig->limbs)
        if (SceneObject* p = limb.target.get()) parts.push_back(p);
    tw.Step();
    std::vector<glm::quat> rest;
    for (SceneObject* p : parts) rest.push_back(p->transform().localRotation);
    float change = 0;
    for (int i = 0; i < static_cast<int>(4.0 / TestWorld::kFrame); ++i) {
        tw.Step();
        for (std::size_t j = 0; j < parts.size(); ++j)
            change = std::max(
                change, glm::angle(glm::inverse(rest[j]) * parts[j]->transform().localRotation));
    }
    EXPECT_GT(glm::degrees(change), 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Townsfolk, IdleModelTest,
                         ::testing::Values("Cat", "Boy", "Butcher", "Bystander", "BystanderTwo",
                                           "InjuredMan"));

}  // namespace
}  // namespace dog::test
