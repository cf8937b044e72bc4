// The world props as the gameplay scene ships them: windmills turn, bones bob
// and shake the camera when taken, and the race's start barrier spins through
// the opening fly-by and locks when it ends.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "support/TestWorld.h"
#include "world/Rotaterabm.h"

namespace dog {
namespace {

// ShippedScenes comes before TestWorld among the bases, so the library is built first and
// destroyed last, after the world that points to it.
class ShippedProps : public ::testing::Test,
                     protected test::ShippedScenes,
                     protected test::TestWorld {
  protected:
    ShippedProps() { world.SetScenes(&lib); }
    // The settings are stored before the scene loads, so its objects find them from their first
    // frame. Play returns void because ASSERT_TRUE requires it.
    void Play(int freeRoam, int race) {
        store.SetInt("Tutorial", 1);
        store.SetInt("FreeRoamCutScene", 1);
        store.SetInt("FreeRoamMode", freeRoam);
        store.SetInt("RaceMode", race);
        ASSERT_TRUE(world.LoadSceneNow("MainScene"));
        Step();
    }
    Transform& At(std::string_view path) { return Obj(path).transform(); }
};

TEST_F(ShippedProps, WindmillsTurnAndBonesBob) {
    Play(1, 0);
    glm::quat hub = At("WorldProps/Windmill0/Hub").rotation();
    // A turn about the hub's own forward axis leaves that axis in place while its up axis sweeps
    // round, so the checks below compare both before and after.
    glm::vec3 hubForward = hub * glm::vec3(0, 0, 1);
    float boneY = At("Levels/Level11/Bones/Bone0/Model").position().y;
    StepSeconds(0.5);
    glm::quat now = At("WorldProps/Windmill0/Hub").rotation();
    EXPECT_LT(glm::length(now * glm::vec3(0, 0, 1) - hubForward), 1e-3f) << "about its own axle";
    EXPECT_GT(glm::length(now * glm::vec3(0, 1, 0) - hub * glm::vec3(0, 1, 0)), 0.1f);
    EXPECT_NEAR(At("Levels/Level11/Bones/Bone0/Model").position().y - boneY, 0.15f, 0.02f);
}

TEST_F(ShippedProps, TakingABoneShakesTheCamera) {
    Play(1, 0);
    StepSeconds(0.5);
    // Moves the dog onto the bone instead of walking it there; six frames are then enough for the
    // pickup to register.
    At("Dogs/Dog0").SetPosition({20, 0, 20});
    StepSeconds(0.1);
    EXPECT_TRUE(Get<CameraShake>("MainCamera").shaking());
    // Leaves time for the pickup effect to run out and be removed from the scene.
    StepSeconds(2);
    EXPECT_EQ(world.FindByPath("Levels/Level11/Bones/Bone0/Effect"), nullptr)
        << "spent and cleared";
}

TEST_F(ShippedProps, TheStartBarrierLocksWhenTheRaceOpeningEnds) {
    Play(0, 1);
    auto& barrier = Get<Rotaterabm>("Levels/Level12/StartBarrier");
    StepSeconds(1);
    EXPECT_TRUE(barrier.isrotate);
    // The opening is still running after 1 s and over by 9 s, so the barrier must have stopped
    // between the two checks.
    StepSeconds(8);
    EXPECT_FALSE(barrier.isrotate);
    // One more frame lets the stopped barrier set its final pitch.
    Step();
    // The remainder maps angles just below a full turn to just below zero, so 359.99 counts as
    // -0.01.
    EXPECT_NEAR(std::remainder(At("Levels/Level12/StartBarrier").eulerAngles().x, 360.0f), 0,
                0.05f);
}

}  // namespace
}  // namespace dog
