// The town's traffic as the gameplay scene ships it, in free roam and in a
// career level: a car on its beat pushes the dog aside instead of driving
// through it, and keeps its beat.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>

#include "support/TestWorld.h"

namespace dog {
namespace {

struct CarCase {
    const char* name;
    int freeRoamMode;
    const char* car;
    float lane;       // m, the lane's z
    float direction;  // +1 east, -1 west: where the car drives first
};
void PrintTo(const CarCase& c, std::ostream* os) {
    *os << c.name;
}

class TownCars : public ::testing::TestWithParam<CarCase>,
                 protected test::ShippedScenes,
                 protected test::TestWorld {
  protected:
    TownCars() { world.SetScenes(&lib); }
    void SetUp() override {
        store.SetInt("Tutorial", 1);
        store.SetInt("FreeRoamCutScene", 1);
        store.SetInt("FreeRoamMode", GetParam().freeRoamMode);
        store.SetInt("RaceMode", 0);
        store.SetInt("CurrentLevel", 3);
        ASSERT_TRUE(world.LoadSceneNow("MainScene"));
        Step();
        // A career level's traffic drives once its start is confirmed.
        if (GetParam().freeRoamMode == 0) {
            world.CallOp(*Obj("HUD").GetComponent("GUIManager"), "StartOk");
            Step();
        }
    }
    // The dog's place in the car's own frame (x across, z along the car).
    glm::vec3 InCar(std::string_view car) {
        const Transform& c = Obj(car).transform();
        return glm::inverse(c.rotation()) *
               (Obj("Dogs/Dog0").transform().position() - c.position());
    }
};

TEST_P(TownCars, ACarPushesTheDogAsideAndKeepsItsBeat) {
    const CarCase& c = GetParam();
    const float startX = Obj(c.car).transform().position().x;
    // The dog stands in the lane ahead of the car.
    Obj("Dogs/Dog0").transform().SetPosition({startX + 12 * c.direction, 0.3f, c.lane});
    Step();
    bool met = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        glm::vec3 d = InCar(c.car);
        met = met || std::abs(d.z) < 4;
        // The car's box is 1.9 m wide and 4.2 m long: a dog touching it stands
        // with its middle near the edge, one driven through well inside.
        ASSERT_FALSE(std::abs(d.x) < 0.75f && std::abs(d.z) < 1.8f)
            << "the dog inside the car at frame " << frame << ": " << d.x << ", " << d.z;
    }
    EXPECT_TRUE(met) << "the car never came by the dog";
    EXPECT_GT((Obj(c.car).transform().position().x - startX) * c.direction, 30)
        << "the car kept going";
    EXPECT_NEAR(Obj(c.car).transform().position().z, c.lane, 0.01f) << "in its lane";
}

INSTANTIATE_TEST_SUITE_P(
    Town, TownCars,
    ::testing::Values(CarCase{"FreeRoam", 1, "Levels/Level11/Traffic/Car1", -8.4f, 1},
                      CarCase{"CareerEastbound", 0, "Traffic/Car0", -11.6f, 1},
                      CarCase{"CareerWestbound", 0, "Traffic/Car1", -8.4f, -1}),
    [](const ::testing::TestParamInfo<CarCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dog
