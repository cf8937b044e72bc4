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

// Colliders and bodies whose transforms stay put are compared by their field
// bytes alone: a written field, a different collider and a move asked for
// before a query sync must all still be taken in.
TEST(PhysicsSync, FieldsWrittenOnStillCollidersAndMovesAskedBeforeASyncAreTakenIn) {
    TestWorld tw(Register);
    tw.Load(kScene);
    auto& physics = tw.world.System<PhysicsWorld>();
    tw.StepSeconds(3);
    auto& crate = tw.Get<Rigidbody>("Crate");
    ASSERT_TRUE(crate.IsSleeping());
    EXPECT_EQ(Hit(physics, {-5, 20, 2}), "Ground");
    EXPECT_EQ(Hit(physics, {6.4f, 20, 0}), "Ground");

    tw.Get<BoxCollider>("Post/Sign").size = {1, 1, 5};
    tw.Get<BoxCollider>("Crate").size = {3, 1, 3};
    tw.Step(3);
    EXPECT_EQ(Hit(physics, {-5, 20, 2}), "Sign");
    EXPECT_EQ(Hit(physics, {6.4f, 20, 0}), "Crate");

    tw.Get<BoxCollider>("Post/Sign").isTrigger = true;  // a volume now: rays pass it
    tw.Step(3);
    EXPECT_EQ(Hit(physics, {-5, 20, 2}), "Ground");

    // The crate's one collider goes and a sphere takes its place.
    tw.Get<BoxCollider>("Crate").SetEnabled(false);
    tw.Obj("Crate").AddComponent<SphereCollider>().radius = 0.5f;
    tw.Step(3);
    EXPECT_EQ(Hit(physics, {6.4f, 20, 0}), "Ground");
    EXPECT_EQ(Hit(physics, {5, 20, 0.4f}), "Crate");
    tw.Get<SphereCollider>("Crate").radius = 1.6f;
    tw.Step(3);
    EXPECT_EQ(Hit(physics, {6.4f, 20, 0}), "Crate");

    crate.Sleep();
    crate.MovePosition({5, 0.5f, 8});
    physics.SyncTransforms();
    physics.Simulate(0.02f);
    EXPECT_NEAR(tw.Obj("Crate").transform().position().z, 8.0f, 0.05f);
    EXPECT_EQ(Hit(physics, {5, 20, 8}), "Crate");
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

// A body asleep long enough is left out of the step altogether; it must still
// be found by queries, stay inside its volume while others come and go, and
// wake, rest on the ground and leave the volume when something pushes it.
TEST(PhysicsSync, ABodyAsleepOutOfTheStepIsFoundKeptInItsVolumeAndWokenByAPush) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Zone", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "Tally"}]},
      {"name": "Crate", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
      {"name": "Walker", "position": [1.5, 0.5, -6], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]},
      {"name": "Paddle", "position": [-4, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1, 1, 1]}]}
    ]})json");
    auto& physics = tw.world.System<PhysicsWorld>();
    auto& log = tw.Get<Tally>("Zone").log;
    auto& crate = tw.Get<Rigidbody>("Crate");
    tw.StepSeconds(4);
    ASSERT_TRUE(crate.IsSleeping());
    EXPECT_EQ(log, (std::vector<std::string>{"+Crate"}));
    EXPECT_EQ(Hit(physics, {0, 20, 0}), "Crate");

    // Another mover crosses the volume past the sleeper.
    for (int i = 0; i < 120; ++i) {
        tw.Obj("Walker").transform().localPosition.z += 0.1f;
        physics.Simulate(0.02f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"+Crate", "+Walker", "-Walker"}));
    EXPECT_TRUE(crate.IsSleeping());
    EXPECT_NEAR(tw.Obj("Crate").transform().position().y, 0.5f, 0.02f);

    // The paddle shoves it out of the volume.
    auto& paddle = tw.Get<Rigidbody>("Paddle");
    for (int i = 0; i < 100; ++i) {
        paddle.MovePosition(tw.Obj("Paddle").transform().position() + glm::vec3(0.08f, 0, 0));
        physics.Simulate(0.02f);
    }
    EXPECT_GT(tw.Obj("Crate").transform().position().x, 2.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"+Crate", "+Walker", "-Walker", "+Paddle", "-Crate",
                                             "-Paddle"}));
    tw.StepSeconds(4);
    EXPECT_NEAR(tw.Obj("Crate").transform().position().y, 0.5f, 0.05f);  // on the ground
    EXPECT_TRUE(crate.IsSleeping());

    // Taken away while asleep, it is gone from queries.
    const glm::vec3 at = tw.Obj("Crate").transform().position();
    tw.world.Destroy(&tw.Obj("Crate"));
    tw.Step(2);
    EXPECT_EQ(Hit(physics, at + glm::vec3(0, 20, 0)), "Ground");
}

}  // namespace
}  // namespace dog::test
