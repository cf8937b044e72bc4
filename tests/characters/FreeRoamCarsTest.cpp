// The town's traffic in free roam as the gameplay scene ships it: a car on its
// beat pushes the dog aside instead of driving through it, and keeps its beat.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "support/TestWorld.h"

namespace dog {
namespace {

class FreeRoamCars : public ::testing::Test,
                     protected test::ShippedScenes,
                     protected test::TestWorld {
  protected:
    FreeRoamCars() { world.SetScenes(&lib); }
    void SetUp() override {
        store.SetInt("Tutorial", 1);
        store.SetInt("FreeRoamCutScene", 1);
        store.SetInt("FreeRoamMode", 1);
        store.SetInt("RaceMode", 0);
        ASSERT_TRUE(world.LoadSceneNow("MainScene"));
        Step();
    }
    // The dog's place in the car's own frame (x across, z along the car).
    glm::vec3 InCar(std::string_view car) {
        const Transform& c = Obj(car).transform();
        return glm::inverse(c.rotation()) *
               (Obj("Dogs/Dog0").transform().position() - c.position());
    }
};

TEST_F(FreeRoamCars, ACarPushesTheDogAsideAndKeepsItsBeat) {
    // Car 1 drives east along its lane; the dog stands in the lane ahead of it.
    const std::string car = "Levels/Level11/Traffic/Car1";
    const float startX = Obj(car).transform().position().x;
    Obj("Dogs/Dog0").transform().SetPosition({startX + 12, 0.3f, -8.4f});
    Step();
    bool met = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        glm::vec3 d = InCar(car);
        met = met || std::abs(d.z) < 4;
        // The car's box is 1.9 m wide and 4.2 m long: a dog touching it stands
        // with its middle near the edge, one driven through well inside.
        ASSERT_FALSE(std::abs(d.x) < 0.75f && std::abs(d.z) < 1.8f)
            << "the dog inside the car at frame " << frame << ": " << d.x << ", " << d.z;
    }
    EXPECT_TRUE(met) << "the car never came by the dog";
    EXPECT_GT(Obj(car).transform().position().x, startX + 30) << "the car kept going";
    EXPECT_NEAR(Obj(car).transform().position().z, -8.4f, 0.01f) << "in its lane";
}

}  // namespace
}  // namespace dog
