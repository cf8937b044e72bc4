// Rigid bodies (forces, constraints, sleep, kinematic moves, ignore pairs) and
// the character controller.
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Handed to every TestWorld in this file, so that the component names the scenes give as "type"
// are registered before a scene is loaded.
void Register(TypeRegistry& r) {
    RegisterPhysics(r);
}

// The ground's top is at y 0.
constexpr const char* kGround =
    R"json({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})json";

// Puts the ground first and a comma after it, so the argument must be one or more JSON objects
// joined by commas. An empty string would leave a dangling comma in the array.
std::string Scene(const std::string& objects) {
    return std::string(R"json({"objects": [)json") + kGround + "," + objects + "]}";
}

// Reads the height of the object's pivot, not of its collider. The expected rest height therefore
// depends on where the collider sits around the pivot. Children are reached by a path such as
// "Table/LegA".
float Y(TestWorld& tw, const char* path) {
    return tw.Obj(path).transform().position().y;
}

// Three ways of placing a collider about a pivot give three rest heights. The crate is 1 m tall
// and centred, so its pivot ends at 0.5. The post's box is 2 m tall with its centre raised by 1,
// so its pivot ends at 0. The table's legs are 1 m tall and centred on the table's own height,
// which leaves it at 0.5.
TEST(PhysicsBody, DynamicBodiesFallAndRestOnTheGround) {
    TestWorld tw(Register);
    // Crate: pivot at its centre. Post: pivot at its foot (collider centre raised).
    // Table: two legs on child objects, one body.
    tw.Load(Scene(R"json(
      {"name": "Crate", "position": [0, 5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Post", "position": [4, 3, 0], "components": [
        {"type": "Rigidbody", "constraints": 112}, {"type": "BoxCollider", "size": [0.5, 2, 0.5], "center": [0, 1, 0]}]},
      {"name": "Table", "position": [-4, 2, 0], "components": [{"type": "Rigidbody", "mass": 5}], "children": [
        {"name": "LegA", "position": [-1, 0, 0], "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]},
        {"name": "LegB", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]}]})json"));
    // The longest drop is the crate's 4.5 m, which takes about a second under normal gravity. The
    // rest of the time is for settling.
    tw.StepSeconds(3.0);
    EXPECT_NEAR(Y(tw, "Crate"), 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(tw.Get<Rigidbody>("Crate").velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(Y(tw, "Post"), 0.0f, 0.02f);
    EXPECT_NEAR(Y(tw, "Table"), 0.5f, 0.02f);
    EXPECT_NEAR(tw.Obj("Table").transform().up().y, 1.0f, 1e-3f);  // rests level on both legs
    // The leg has no body of its own and must be carried by its parent: -4 for the table plus -1
    // for the leg.
    EXPECT_NEAR(tw.Obj("Table/LegA").transform().position().x, -5.0f, 0.02f);
}

// Force and Impulse are divided by the mass while Acceleration and VelocityChange ignore it; Force
// and Acceleration are scaled by the step while the other two act in full.
TEST(PhysicsBody, ForceModesChangeVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        // Picks AddRelativeForce along local +z instead of AddForce along world +x. Both should
        // end as world +x.
        bool relative;
        float expectX;  // after one physics step; mass 2, no gravity, no drag
    };
    // With a push of 10, mass 2 and a 0.02 s step, the expected speeds are 0.1, 0.2, 5, 10 and 10.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, false, 10.0f * 0.02f},
        {ForceMode::Impulse, false, 10.0f / 2.0f},
        {ForceMode::VelocityChange, false, 10.0f},
        {ForceMode::VelocityChange, true, 10.0f},  // local +z is world +x when turned 90 degrees
    };
    // A new world for each case starts the puck from rest, so no speed carries over from the case
    // before.
    for (const Case& c : cases) {
        TestWorld tw(Register);
        tw.Load(Scene(R"json(
          {"name": "Puck", "position": [0, 5, 0], "rotation": [0, 90, 0], "components": [
            {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider"}]})json"));
        auto& rb = tw.Get<Rigidbody>("Puck");
        if (c.relative)
            rb.AddRelativeForce({0, 0, 10}, c.mode);
        else
            rb.AddForce({10, 0, 0}, c.mode);
        // Simulate is called directly to run exactly one physics step of known length; the
        // expected values for Force and Acceleration depend on that length.
        tw.world.System<PhysicsWorld>().Simulate(0.02f);
        EXPECT_NEAR(rb.velocity().x, c.expectX, 1e-4f) << static_cast<int>(c.mode);
        // A relative push wrongly taken in world axes would show up here as speed along z.
        EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-4f);
    }
}

// The puck-like setup without gravity, 5 m up, keeps contacts out of it, so only the constraints
// can hold the body back. The mask 114 must freeze x and turning about y while leaving z free.
TEST(PhysicsBody, FrozenAxesStayPut) {
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Dog", "position": [0, 5, 0], "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 114}, {"type": "BoxCollider"}]})json"));
    auto& rb = tw.Get<Rigidbody>("Dog");
    EXPECT_TRUE(rb.freezesPosition(0));
    EXPECT_FALSE(rb.freezesPosition(2));
    // The same speed is given to a frozen and a free axis. After one second x must still be 0 and
    // z must be 5.
    rb.AddForce({5, 0, 5}, ForceMode::VelocityChange);
    rb.SetAngularVelocity({0, 3, 0});
    tw.StepSeconds(1.0);
    glm::vec3 p = tw.Obj("Dog").transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 0.05f);
    // The spin set above must be gone, and the facing below unchanged: a body that turned first
    // and was then stopped would fail the second check.
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
    EXPECT_NEAR(tw.Obj("Dog").transform().forward().z, 1.0f, 1e-5f);
}

// Follows one body through falling, forced sleep, a shape change while asleep, an explicit wake
// and a wake by force.
TEST(PhysicsBody, SleepHoldsABodyUntilWokenOrPushed) {
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Dog", "position": [0, 5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})json"));
    auto& rb = tw.Get<Rigidbody>("Dog");
    // A few steps of falling give the body some speed, so that the later check for zero velocity
    // has something to prove.
    tw.Step(3);
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    float y = Y(tw, "Dog");
    tw.StepSeconds(0.5);
    // Exact equality is meant: a sleeping body must not be moved at all, not even by a rounding
    // error.
    EXPECT_EQ(Y(tw, "Dog"), y);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    tw.Get<BoxCollider>("Dog").center = {0, 0.1f, 0};  // a changed shape keeps it asleep
    // The steps give the physics world a chance to take up the new centre. Rebuilding the shape
    // must not wake the body as a side effect.
    tw.Step(3);
    EXPECT_TRUE(rb.IsSleeping());
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    tw.StepSeconds(0.5);
    // Half a second of free fall from rest is about 1.2 m, so a drop of 0.5 m is a wide margin.
    EXPECT_LT(Y(tw, "Dog"), y - 0.5f);
    rb.Sleep();
    rb.AddForce({0, 0, 1}, ForceMode::Impulse);
    // No step is run in between: the force itself must wake the body at once.
    EXPECT_FALSE(rb.IsSleeping());
}

// Covers a kinematic body that stands still, one that is moved into a dynamic crate, and a body
// switched between the two kinds while the world runs.
TEST(PhysicsBody, KinematicBodiesFollowTheirTransformAndPushWhenMoved) {
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Crate", "position": [2, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Paddle", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": true}, {"type": "BoxCollider"}]})json"));
    auto& paddle = tw.Get<Rigidbody>("Paddle");
    tw.StepSeconds(0.5);
    EXPECT_NEAR(Y(tw, "Paddle"), 0.5f, 1e-6f);  // gravity does not move it
    for (int i = 0; i < 60; ++i) {
        // The target is worked out from the transform as the last step left it, so each pass adds
        // 5 cm and 60 passes add 3 m.
        glm::vec3 p = tw.Obj("Paddle").transform().position();
        paddle.MovePosition(p + glm::vec3(0.05f, 0, 0));
        tw.world.System<PhysicsWorld>().Simulate(0.02f);
    }
    EXPECT_NEAR(tw.Obj("Paddle").transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(paddle.velocity().x, 2.5f, 0.01f);              // 5 cm a step
    // The paddle's face ends at 3.5 and the crate is 0.5 from centre to side, so a crate pushed
    // without overlap is at 4.0 or beyond. The limit leaves 0.2 for penetration.
    EXPECT_GT(tw.Obj("Crate").transform().position().x, 3.8f);  // pushed ahead of it

    // Switching kinds: a dynamic body made kinematic stops falling.
    tw.Obj("Crate").transform().SetPosition({10, 5, 0});
    // Lets the new position be taken up and the crate begin to fall, so that the switch to
    // kinematic stops a moving body.
    tw.Step(3);
    auto& crate = tw.Get<Rigidbody>("Crate");
    crate.isKinematic = true;
    tw.Step(3);
    // Read only after the steps that follow the switch, so that any movement before it took effect
    // is not counted.
    float y = Y(tw, "Crate");
    tw.StepSeconds(0.5);
    EXPECT_EQ(Y(tw, "Crate"), y);
    crate.isKinematic = false;
    tw.StepSeconds(0.5);
    // Switching back must make the body fall again without a call to WakeUp.
    EXPECT_LT(Y(tw, "Crate"), y - 0.5f);
}

// Away from every simulated body a kinematic body is stepped by none of
// Bullet's passes; what it reports and does must still be what Bullet works out.
TEST(PhysicsBody, AKinematicBodyAwayFromEverythingStillMovesAsBulletWouldHaveIt) {
    // The lift is at x 60 while the ground ends at x 20, so nothing is near it. The press starts 6
    // m up, well clear of the crate.
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Lift", "position": [60, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
      {"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Press", "position": [0, 6, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [3, 1, 3]}]})json"));
    auto& lift = tw.Get<Rigidbody>("Lift");
    auto& physics = tw.world.System<PhysicsWorld>();
    physics.Simulate(0.02f);
    EXPECT_EQ(lift.velocity(), glm::vec3(0.0f));
    // Velocity is the distance moved divided by the step: 0.1 m in 0.02 s is 5 m/s.
    lift.MovePosition({60, 0.6f, 0});
    physics.Simulate(0.02f);
    EXPECT_NEAR(lift.velocity().y, 5.0f, 1e-3f);  // 10 cm in a step
    physics.Simulate(0.02f);                      // not moved: standing still again
    EXPECT_EQ(lift.velocity(), glm::vec3(0.0f));
    lift.MovePosition({60.1f, 0.6f, 0});
    physics.Simulate(0.02f);
    EXPECT_NEAR(lift.velocity().x, 5.0f, 1e-3f);
    // If this jump of 0.9 m were counted as a move, the lift would report 45 m/s.
    tw.Obj("Lift").transform().SetPosition({61, 0.6f, 0});  // placed by code: no velocity
    physics.Simulate(0.02f);
    EXPECT_EQ(lift.velocity(), glm::vec3(0.0f));

    // Lowered from far above onto a crate gone to sleep, it wakes it.
    auto& crate = tw.Get<Rigidbody>("Crate");
    auto& press = tw.Get<Rigidbody>("Press");
    tw.StepSeconds(3);
    // Must hold before going on, since the wake check below means nothing if the crate never
    // slept.
    ASSERT_TRUE(crate.IsSleeping());
    // The press is 1 m tall, so its underside meets the crate's top at y 1 when its pivot is at
    // 1.5. Steps of 0.15 from 6 pass 1.45 on the 31st, at 1.35, which is inside the crate. The
    // count of 40 only keeps the loop from running forever if the press does not move.
    for (int i = 0; i < 40 && Y(tw, "Press") > 1.45f; ++i) {
        press.MovePosition(tw.Obj("Press").transform().position() - glm::vec3(0, 0.15f, 0));
        physics.Simulate(0.02f);
    }
    EXPECT_FALSE(crate.IsSleeping());
    // The last move was 0.15 m down in 0.02 s, so -7.5 m/s.
    EXPECT_NEAR(press.velocity().y, -7.5f, 1e-2f);
}

// The ball is the control: it has the same body and shape, and must still land on the same ground.
TEST(PhysicsBody, IgnorePairLetsABodyFallThrough) {
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Ghost", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
      {"name": "Ball", "position": [3, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})json"));
    auto& physics = tw.world.System<PhysicsWorld>();
    auto& ghost = tw.Get<SphereCollider>("Ghost");
    auto& ground = tw.Get<BoxCollider>("Ground");
    physics.IgnoreCollision(ghost, ground);
    // Asked with the two colliders swapped, because the pair has no order.
    EXPECT_TRUE(physics.IsCollisionIgnored(ground, ghost));
    ghost.SetEnabled(false);  // kept through disabling
    ghost.SetEnabled(true);
    tw.StepSeconds(1.5);
    // Free fall for 1.5 s covers about 11 m, so a ghost that was not stopped is far below this
    // limit.
    EXPECT_LT(Y(tw, "Ghost"), -2.0f);
    EXPECT_NEAR(Y(tw, "Ball"), 0.5f, 0.02f);
    physics.IgnoreCollision(ghost, ground, false);
    EXPECT_FALSE(physics.IsCollisionIgnored(ghost, ground));
}

// Both colliders stay bad through ten steps, yet each message must appear once and name its
// object.
TEST(PhysicsBody, BadSizesAreReportedOnce) {
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Flat", "components": [{"type": "SphereCollider", "radius": 0}]},
      {"name": "Bent", "components": [{"type": "CapsuleCollider", "direction": 5}]})json"));
    tw.Step(10);
    EXPECT_EQ(tw.console.Count("physics: 'Flat': SphereCollider radius is not positive"), 1);
    EXPECT_EQ(tw.console.Count("physics: 'Bent': CapsuleCollider direction 5 is not 0, 1 or 2"), 1);
}

// ---- character controller ----

// A wall whose face is at x 4.5, a low step (0.2 m) and a high step (0.5 m) along z.
constexpr const char* kCourse = R"json(
  {"name": "Wall", "tag": "Wall", "position": [5, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 20]}]},
  {"name": "LowStep", "position": [-3, 0.1, 5], "components": [{"type": "BoxCollider", "size": [4, 0.2, 2]}]},
  {"name": "HighStep", "position": [-3, 0.25, -5], "components": [{"type": "BoxCollider", "size": [4, 0.5, 2]}]},
  {"name": "Walker", "position": [0, 0.5, 0], "components": [
    {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]})json";

// The walker's capsule is 2 m tall with its centre at 1, so the pivot is at its feet and y 0 means
// standing on the floor. The tolerances of 0.015 leave room for the skin kept between the
// controller and what it touches.
TEST(PhysicsController, GroundedOnTheFloorAndStoppedByAWall) {
    TestWorld tw(Register);
    tw.Load(Scene(kCourse));
    auto& cc = tw.Get<CharacterController>("Walker");
    Transform& t = tw.Obj("Walker").transform();
    tw.Step();
    EXPECT_FALSE(cc.SimpleMove({0, 0, 0}));  // starts half a metre up
    for (int i = 0; i < 60; ++i) {
        // A zero speed still brings the walker down, since SimpleMove applies the fall itself. It
        // has to be called again each step until the feet reach the floor.
        cc.SimpleMove({0, 0, 0});
        tw.Step();
    }
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(t.position().y, 0.0f, 0.015f);

    // The wall's face at 4.5 less the radius of 0.5 stops the walker at 4.0, well short of the 10
    // asked for.
    int flags = cc.Move({10, 0, 0});
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(t.position().x, 4.0f, 0.015f);  // its side against the wall's face
    EXPECT_NEAR(t.position().y, 0.0f, 0.015f);

    // The part of the move into the wall is lost and the part along it is kept whole, so z gains
    // the full 2.
    cc.Move({3, 0, 2});  // into the wall at a slant: slides along it
    EXPECT_NEAR(t.position().x, 4.0f, 0.015f);
    EXPECT_NEAR(t.position().z, 2.0f, 0.015f);

    t.SetPosition({0, 3, 0});  // teleported into the air
    // No step is run after the teleport, so the move must start from the transform's new place and
    // drop the old grounded state. Unlike SimpleMove, Move adds no fall, so y stays at 3.
    cc.Move({0.1f, 0, 0});
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(t.position().y, 3.0f, 1e-4f);
}

TEST(PhysicsController, ClimbsLowStepsOnly) {
    TestWorld tw(Register);
    tw.Load(Scene(kCourse));
    auto& cc = tw.Get<CharacterController>("Walker");
    Transform& t = tw.Obj("Walker").transform();
    // Starts 0.5 m up, so a move of 1 m down is cut short by the floor and leaves the walker
    // grounded.
    cc.Move({0, -1, 0});
    ASSERT_TRUE(cc.isGrounded());
    t.SetPosition({-3, t.position().y, 2});
    // Twenty moves of 0.2 would carry it from z 2 to 6, and the step's front is at z 4. The small
    // downward part keeps the walker pressed to the floor as it goes.
    for (int i = 0; i < 20; ++i) cc.Move({0, -0.05f, 0.2f});
    EXPECT_NEAR(t.position().y, 0.2f, 0.015f);  // up on the low step
    EXPECT_GT(t.position().z, 4.0f);
    t.SetPosition({-3, 0.01f, -2});
    // The high step's face is at z -4, so the walker is stopped 0.5 short of it plus the skin, at
    // about -3.49.
    for (int i = 0; i < 20; ++i) cc.Move({0, -0.05f, -0.2f});
    EXPECT_NEAR(t.position().y, 0.0f, 0.015f);  // the high step is a wall
    EXPECT_NEAR(t.position().z, -3.49f, 0.015f);
}

// Checks both directions: a dynamic body must treat the controller as solid, and the controller
// must free itself from a collider that was moved into it.
TEST(PhysicsController, PushesOutOfWhatMovedIntoItAndDynamicBodiesBumpIntoIt) {
    TestWorld tw(Register);
    tw.Load(Scene(R"json(
      {"name": "Walker", "position": [0, 0.01, 0], "components": [
        {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]},
      {"name": "Crate", "position": [0, 4, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Block", "position": [5, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]})json"));
    tw.StepSeconds(2.0);
    // The feet at 0.01 put the head at 2.01, and half the crate's height brings its centre to
    // 2.51.
    EXPECT_NEAR(Y(tw, "Crate"), 2.51f, 0.03f);              // rests on the controller's head
    tw.Obj("Block").transform().SetPosition({0.8f, 1, 0});  // moved into the walker
    // The block is moved through its transform, so steps are run for the physics world to take up
    // its new place before the controller tests against it.
    tw.Step(3);
    auto& cc = tw.Get<CharacterController>("Walker");
    // A move of zero length is enough to push the walker out. The block's face is at 0.3 and the
    // walker reached to 0.5, so it has to give way by 0.2.
    cc.Move({0, 0, 0});
    EXPECT_NEAR(tw.Obj("Walker").transform().position().x, -0.21f,
                0.02f);  // 0.8 - 0.5 - 0.5, less the skin
}

}  // namespace
}  // namespace dog::test
