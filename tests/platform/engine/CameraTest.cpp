// What the window draws from: cameras and virtual cameras, particles, lines.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Media.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() : tw(RegisterMedia) {}
    TestWorld tw;
};

// Compares each axis with a small tolerance, since positions that pass through rotations pick up
// rounding error.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Each step removes the current winner. The tag beats depth, so Main wins at -1. Then A wins with
// 5 over 1, then B is the last one left, and with no live camera the answer is null.
TEST_F(CameraTest, MainIsTheTaggedLiveCameraElseTheHighestDepth) {
    tw.Load(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Camera", "depth": 5}]},
      {"id": "b", "name": "B", "components": [{"type": "Camera", "depth": 1}]},
      {"id": "m", "name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "depth": -1}]}]})");
    EXPECT_EQ(Camera::main(tw.world), &tw.Get<Camera>("Main"));
    tw.Obj("Main").SetActive(false);
    EXPECT_EQ(Camera::main(tw.world), &tw.Get<Camera>("A"));
    tw.Get<Camera>("A").SetEnabled(false);
    EXPECT_EQ(Camera::main(tw.world), &tw.Get<Camera>("B"));
    tw.world.Destroy(&tw.Obj("B"));
    // Destroy takes effect at the end of a step, so the camera is not gone until this has run.
    tw.Step();
    EXPECT_EQ(Camera::main(tw.world), nullptr);
}

// A minimap camera draws into a UI rectangle; it never takes over the window.
TEST_F(CameraTest, AnInsetCameraIsNeverTheMainOne) {
    // By depth alone the inset would win, 9 against 1. Its viewport reference is what rules it
    // out.
    tw.Load(R"({"objects": [
      {"id": "map", "name": "Map"},
      {"id": "inset", "name": "Inset", "components": [{"type": "Camera", "depth": 9, "viewport": {"ref": "map"}}]},
      {"id": "b", "name": "B", "components": [{"type": "Camera", "depth": 1}]}]})");
    EXPECT_EQ(Camera::main(tw.world), &tw.Get<Camera>("B"));
    tw.Obj("B").SetActive(false);
    // The inset camera is still live here, yet it does not serve as a fallback: the answer is
    // null.
    EXPECT_EQ(Camera::main(tw.world), nullptr);
}

// Two virtual cameras compete for one real camera. Opening has the higher priority and a fixed
// place, while Follow takes its pose from the dog, which is turned 90 degrees about y to face +x.
const char* kRig = R"({"objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "dog", "name": "Dog", "position": [10, 0, 0], "rotation": [0, 90, 0]},
  {"id": "v1", "name": "Follow", "components": [{"type": "VirtualCamera", "priority": 10, "fieldOfView": 50,
     "follow": {"ref": "dog"}, "lookAt": {"ref": "dog"}, "offset": [0, 2, -4]}]},
  {"id": "v2", "name": "Opening", "position": [0, 5, 0], "components": [{"type": "VirtualCamera",
     "priority": 20, "fieldOfView": 60}]}]})";

TEST_F(CameraTest, HighestPriorityVirtualCameraDrivesTheMainCamera) {
    tw.Load(kRig);
    auto& cam = tw.Get<Camera>("Main Camera");
    auto& opening = tw.Get<VirtualCamera>("Opening");
    tw.Step();
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
    ExpectNear(cam.transform().position(), {0, 5, 0});

    // The opening zoom animates the field of view; the main camera follows it.
    opening.SetFieldOfView(opening.fieldOfView() - 1);
    // The main camera is updated during a step, so a change to the virtual camera shows up after
    // the next one: 60 - 1 = 59.
    tw.Step();
    EXPECT_FLOAT_EQ(cam.fieldOfView, 59);

    // Off goes the opening camera: the follow rig takes over, behind the dog as it faces +x.
    tw.Obj("Opening").SetActive(false);
    tw.Step();
    EXPECT_FLOAT_EQ(cam.fieldOfView, 50);
    // The offset turns with the dog: (0, 2, -4) becomes (-4, 2, 0), and added to the dog's (10, 0,
    // 0) it gives (6, 2, 0).
    ExpectNear(cam.transform().position(), {6, 2, 0});
    // The direction from the camera at (6, 2, 0) to the dog at (10, 0, 0).
    ExpectNear(cam.transform().forward(), glm::normalize(glm::vec3(4, -2, 0)));

    // Equal priority: the one enabled last wins.
    opening.priority = 10;
    tw.Obj("Opening").SetActive(true);
    tw.Step();
    EXPECT_EQ(tw.world.System<CameraSystem>().Active(), &opening);
}

TEST_F(CameraTest, FieldOfViewIsClampedAndReachableAsAField) {
    tw.Load(kRig);
    auto& opening = tw.Get<VirtualCamera>("Opening");
    opening.SetFieldOfView(400);
    EXPECT_FLOAT_EQ(opening.fieldOfView(), 179);
    // The field is read through the registry's description by name, and show must give the current
    // value as text. The null check has to be fatal, because the pointer is used right after it.
    const FieldInfo* f = tw.registry.Find("VirtualCamera")->Field("fieldOfView");
    ASSERT_NE(f, nullptr);
    opening.SetFieldOfView(12);
    EXPECT_EQ(f->show(&opening), "12");
}

// ---------------------------------------------------------------- effects --

TEST_F(CameraTest, ParticleBurstsLiveOutTheirLifetime) {
    tw.Load(R"({"objects": [{"id": "fx", "name": "Hearts", "position": [0, 1, 0], "components": [
      {"type": "ParticleSystem", "loop": false, "duration": 1, "rateOverTime": 10, "burst": 5,
       "startLifetime": 0.5, "startSpeed": 2, "spreadAngle": 0}]}]})");
    auto& ps = tw.Get<ParticleSystem>("Hearts");
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5);  // the burst, at once
    tw.StepSeconds(0.25);
    // 2 m/s for 0.25 s is 0.5 m. A spread angle of 0 keeps the direction exactly on forward, which
    // makes the position predictable.
    ExpectNear(ps.particles()[0].position, {0, 1, 0.5f});  // along forward at 2 m/s
    // The rate gives 10 * 0.25 = 2.5 particles, of which the two whole ones are out. The burst
    // still lives, as its lifetime is 0.5 s.
    EXPECT_EQ(ps.particleCount(), 5 + 2);
    // Now at 1.75 s. Emission ended at 1 s and the last particles at 1.5 s at the latest, so the
    // system is both empty and finished.
    tw.StepSeconds(1.5);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    // Emit works on a system that has finished, without starting it again.
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Play();
    ps.Stop();  // stops emitting; the live ones run out
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    tw.Obj("Hearts").SetActive(false);
    // Switching the object off drops the live particles at once, unlike Stop, which lets them run
    // out.
    EXPECT_EQ(ps.particleCount(), 0);
    tw.Obj("Hearts").SetActive(true);
    EXPECT_TRUE(ps.isPlaying());  // switched on again: a fresh pass
}

TEST_F(CameraTest, LinePointsInWorldOrLocalSpace) {
    tw.Load(R"({"objects": [{"id": "g", "name": "Guide", "position": [0, 0, 5], "components": [
      {"type": "LineRenderer", "useWorldSpace": false, "positions": [[0, 0, 0], [1, 0, 0]]}]}]})");
    auto& line = tw.Get<LineRenderer>("Guide");
    EXPECT_EQ(line.positionCount(), 2);
    // In local space the object's position is added: (1, 0, 0) + (0, 0, 5).
    ExpectNear(line.WorldPositions()[1], {1, 0, 5});
    line.useWorldSpace = true;
    line.SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    ExpectNear(line.GetPosition(2), {0, 0, 2});
    ExpectNear(line.WorldPositions()[2], {0, 0, 2});
    // Valid indexes are 0 to 2. Reading past the end gives a zero point and logs one error line
    // instead of failing.
    ExpectNear(line.GetPosition(3), {0, 0, 0});
    EXPECT_EQ(tw.console.Count("LineRenderer on 'Guide': get of point 3 but the line has 3"), 1);
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
}

}  // namespace
}  // namespace dog::test
