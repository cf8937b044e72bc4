// The per-step sync takes in only what moved, so these check the moves it
// must not miss: through an ancestor, a collider inside a sleeping body, and
// the contacts a volume keeps while colliders come and go.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

class Tally : public Component {
  public:
    std::vector<std::string> log;
    void OnVolumeEnter(Collider& other) override { log.push_back("+" + other.object().name()); }
    void OnVolumeExit(Collider& other) override { log.push_back("-" + other.object().name()); }
    static void Describe(TypeBuilder<Tally>&) {}
};

void Register(TypeRegistry& r) {
    RegisterPhysics(r);
    r.Register<Tally>("Tally");
}

// Sign hangs from a plain Post; Crate is a dynamic body that falls asleep on
// the ground, with a Lid collider on a child object.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Post", "position": [-5, 0, 0], "children": [
    {"name": "Sign", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [1, 1, 1]}]}]},
  {"name": "Crate", "position": [5, 0.5, 0], "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 1, 1]}],
   "children": [{"name": "Lid", "position": [0, 0.75, 0], "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]}
]})json";

std::string Hit(PhysicsWorld& physics, glm::vec3 from) {
    RaycastHit hit;
    if (!physics.Raycast(from, {0, -1, 0}, kUnlimited, kAllLayers, hit)) return "none";
    return hit.collider->object().name();
}

TEST(PhysicsSync, MovesThroughAnAncestorAndInsideASleepingBodyAreTakenIn) {
    TestWorld tw(Register);
    tw.Load(kScene);
    auto& physics = tw.world.System<PhysicsWorld>();
    tw.StepSeconds(3);
    ASSERT_TRUE(tw.Get<Rigidbody>("Crate").IsSleeping());
    EXPECT_EQ(Hit(physics, {-5, 20, 0}), "Sign");
    EXPECT_EQ(Hit(physics, {5.2f, 20, 0}), "Lid");

    // Written straight to the fields, with no call to say so.
    tw.Obj("Post").transform().localPosition.z = 8;
    tw.Obj("Crate/Lid").transform().localPosition.x = -0.4f;
    tw.Step(3);
    EXPECT_EQ(Hit(physics, {-5, 20, 0}), "Ground");
    EXPECT_EQ(Hit(physics, {-5, 20, 8}), "Sign");
    EXPECT_EQ(Hit(physics, {5.2f, 20, 0}), "Crate");
    EXPECT_EQ(Hit(physics, {4.6f, 20, 0}), "Lid");
}

// A contact ends silently when a collider goes; the volume must then forget
// exactly that contact, however often the pair comes and goes.
TEST(PhysicsSync, ContactsOfRemovedCollidersAreForgottenWithoutAnExit) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Zone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "Tally"}]},
      {"name": "A", "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]},
      {"name": "B", "position": [1, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]}
    ]})json");
    auto& zone = tw.Get<Tally>("Zone");
    auto& zoneCollider = tw.Get<BoxCollider>("Zone");
    tw.Step(3);
    EXPECT_EQ(zone.log, (std::vector<std::string>{"+A", "+B"}));
    zoneCollider.SetEnabled(false);
    tw.Step(3);
    zoneCollider.SetEnabled(true);
    tw.Step(3);
    tw.world.Destroy(&tw.Obj("A"));
    tw.Step(3);
    tw.Get<SphereCollider>("B").SetEnabled(false);
    tw.Step(3);
    tw.Get<SphereCollider>("B").SetEnabled(true);
    tw.Step(3);
    tw.Obj("B").transform().localPosition = {10, 0, 0};
    tw.Step(3);
    EXPECT_EQ(zone.log, (std::vector<std::string>{"+A", "+B", "+A", "+B", "+B", "-B"}));
}

}  // namespace
}  // namespace dog::test
