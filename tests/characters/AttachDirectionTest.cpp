// The level-1 turn towards an enemy entering the dog's sphere volume.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/AttachDirection.h"
#include "front_end/GameData.h"
#include "platform/engine/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// The dog faces +z; the visitor waits far off and is moved to (3, 0, 0), inside
// the 4 m sphere, 90 degrees to the dog's right.
std::string Scene(const char* visitorTag, float rotationSpeed) {
    return std::string(R"json({"objects": [
      {"name": "Dog", "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 126},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2},
        {"type": "SphereCollider", "isTrigger": true, "radius": 4},
        {"type": "AttachDirection", "rotationSpeed": )json") +
           std::to_string(rotationSpeed) + R"json(}]},
      {"name": "Visitor", "tag": ")json" +
           visitorTag + R"json(", "position": [50, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}]})json";
}

float YawDegrees(TestWorld& tw) {
    glm::vec3 f = tw.Obj("Dog").transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(AttachDirection, TurnsOnceTowardsAnEnemyOnlyInLevelOne) {
    struct Case {
        int level;
        const char* tag;
        float rotationSpeed;
        float yaw;  // degrees after the contact
        bool sphereLeftOn;
    };
    const Case cases[] = {
        {1, "Enemy", 30, 54, false},   // slerp by 30 x 0.02 s = 0.6 of the way
        {1, "Enemy", 100, 90, false},  // a factor above 1 is the whole turn
        {0, "Enemy", 30, 0, true},    {2, "Enemy", 30, 0, true}, {1, "Untagged", 30, 0, true},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        GameData::SetCurrentLevel(tw.store, c.level);
        tw.Load(Scene(c.tag, c.rotationSpeed));
        tw.Step();
        tw.Obj("Visitor").transform().SetPosition({3, 0, 0});
        tw.StepSeconds(0.1);
        EXPECT_NEAR(YawDegrees(tw), c.yaw, 0.5f)
            << c.level << " " << c.tag << " " << c.rotationSpeed;
        EXPECT_TRUE(tw.Get<SphereCollider>("Dog").enabled());
        tw.StepSeconds(0.3);
        EXPECT_NEAR(YawDegrees(tw), c.yaw, 0.5f) << "a single step, not tracking";
        tw.StepSeconds(0.2);
        EXPECT_EQ(tw.Get<SphereCollider>("Dog").enabled(), c.sphereLeftOn)
            << c.level << " " << c.tag;
    }
}

}  // namespace
}  // namespace dog::test
