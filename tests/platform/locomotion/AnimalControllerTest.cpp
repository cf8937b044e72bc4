// The animal locomotion on a dynamic body over flat ground: gaits, steering,
// the three locks (through a restart too), outside pushes and sleep, and the
// animator parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchControls.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Ground top at y 0; the dog's capsule lies along z with its pivot at the feet.
std::string DogScene(const std::string& controller = "", const std::string& body = "") {
    // The two arguments are spliced in after an existing field, so a non-empty one has to start
    // with a comma, as in `, "cameraInput": true`. Empty strings leave the defaults in place.
    return R"json({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"id": "Frame", "name": "Frame", "rotation": [0, 90, 0]},
      {"name": "Dog", "components": [
        {"type": "Rigidbody", "mass": 40, "constraints": 112)json" +
           body + R"json(},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2, "center": [0, 0.3, 0]},
        {"type": "Animator", "states": [{"name": "Idle", "loop": true}]},
        {"type": "AnimalController")json" +
           controller + R"json(},
        {"type": "AnimalInput"}]}]})json";
}

struct DogWorld : TestWorld {
    explicit DogWorld(const std::string& controller = "", const std::string& body = "") {
        Load(DogScene(controller, body));
        // Without this the first measurements would include the body coming to rest on the ground.
        StepSeconds(0.5);  // settle on the ground
    }
    TouchControls& tc() { return world.System<TouchControls>(); }
    Transform& dog() { return Obj("Dog").transform(); }
    AnimalController& controller() { return Get<AnimalController>("Dog"); }
    Rigidbody& body() { return Get<Rigidbody>("Dog"); }
    float yawDegrees() {
        glm::vec3 f = dog().forward();
        // Measured from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The
        // result lies between -180 and 180, so headings near 180 can come out with either sign.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST(AnimalController, WalksOrRunsAlongItsFacing) {
    struct Case {
        bool sprint;
        const char* body;
        float speed;  // m/s
    };
    // The last row repeats the walk with a kinematic body without gravity, which must reach the
    // same speed as the dynamic one.
    const Case cases[] = {{false, "", 1.5f},
                          {true, "", 4.5f},
                          {false, R"json(, "isKinematic": true, "useGravity": false)json", 1.5f}};
    for (const Case& c : cases) {
        DogWorld tw("", c.body);
        tw.tc().SetAxis("Vertical", 1);
        tw.tc().SetButton("Sprint", c.sprint);
        // The first second lets the animal get up to speed. The next one is measured, so the
        // distance covered in metres equals the speed in m/s.
        tw.StepSeconds(1);
        float z0 = tw.dog().position().z;
        tw.StepSeconds(1);
        EXPECT_NEAR(tw.dog().position().z - z0, c.speed, 0.1f) << c.sprint << c.body;
        EXPECT_NEAR(tw.dog().position().x, 0.0f, 1e-3f);
        EXPECT_NEAR(tw.dog().up().y, 1.0f, 1e-4f);
    }
}

TEST(AnimalController, TurnsFromTheStickOrHeadsWhereItPoints) {
    {  // Turning steering: full right for half a second at 180 degrees per second,
       // on a body that has gone to sleep at rest.
        DogWorld tw;
        tw.body().Sleep();
        tw.tc().SetAxis("Horizontal", 1);
        // Half a second at 180 degrees per second makes 90 degrees. The 0.2 s with the stick
        // released then show that the turn ends there and does not run on.
        tw.StepSeconds(0.5);
        tw.tc().SetAxis("Horizontal", 0);
        tw.StepSeconds(0.2);
        EXPECT_NEAR(tw.yawDegrees(), 90.0f, 5.0f);
        // The mask drops y, so the height at which the body settled does not count as movement.
        EXPECT_NEAR(glm::length(tw.dog().position() * glm::vec3(1, 0, 1)), 0.0f,
                    0.01f);  // turned on the spot
    }
    struct Case {
        const char* controller;
        glm::vec2 stick;
        float yaw;  // degrees it ends facing and moving towards
    };
    // With cameraInput the stick is a direction and not a turn rate: right means yaw 90 and back
    // means 180. The reference frame is itself turned by 90 degrees, which is added: forward gives
    // 0 + 90 = 90, and left gives -90 + 90 = 0.
    const Case cases[] = {
        {R"json(, "cameraInput": true)json", {1, 0}, 90},
        {R"json(, "cameraInput": true)json", {0, -1}, 180},
        {R"json(, "cameraInput": true, "referenceFrame": {"ref": "Frame"})json", {0, 1}, 90},
        {R"json(, "cameraInput": true, "referenceFrame": {"ref": "Frame"})json", {-1, 0}, 0},
    };
    for (const Case& c : cases) {
        DogWorld tw(c.controller);
        tw.tc().SetAxis("Horizontal", c.stick.x);
        tw.tc().SetAxis("Vertical", c.stick.y);
        tw.StepSeconds(2);
        // The remainder folds the difference into -180 to 180. A yaw of -179.5 against an expected
        // 180 differs by -359.5, which becomes 0.5 and passes.
        EXPECT_NEAR(std::remainder(tw.yawDegrees() - c.yaw, 360.0f), 0.0f, 1.0f) << c.controller;
        glm::vec3 v = tw.body().velocity();
        EXPECT_NEAR(glm::degrees(std::atan2(v.x, v.z)), c.yaw > 179 ? 180 : c.yaw, 2.0f)
            << c.controller;
    }
}

TEST(AnimalController, LocksHoldBackTheirPartOfTheInputThroughARestart) {
    struct Case {
        const char* lock;
        bool moves, turns;
    };
    const Case cases[] = {{"LockMovement", false, false},
                          {"LockForwardMovement", false, true},
                          {"LockHorizontalMovement", true, false}};
    for (const Case& c : cases) {
        DogWorld tw;
        AnimalController& ac = tw.controller();
        // Points into the component itself, so the same flag can be set, checked after the restart
        // and released further down.
        bool* lock = std::string(c.lock) == "LockMovement"          ? &ac.LockMovement
                     : std::string(c.lock) == "LockForwardMovement" ? &ac.LockForwardMovement
                                                                    : &ac.LockHorizontalMovement;
        *lock = true;
        ac.SetEnabled(false);  // the eating sequence restarts it in the same frame
        ac.SetEnabled(true);
        // Disabling and enabling must not reset the lock, or the animal would walk off in the
        // middle of the sequence that set it.
        EXPECT_TRUE(*lock);
        tw.tc().SetAxis("Vertical", 1);
        tw.tc().SetAxis("Horizontal", 1);
        tw.StepSeconds(0.3);
        // Both sticks are held fully over, so whatever the lock lets through shows clearly above 5
        // cm or 5 degrees, while small settling movements stay below.
        bool moved = glm::length(tw.dog().position() * glm::vec3(1, 0, 1)) > 0.05f;
        bool turned = std::abs(tw.yawDegrees()) > 5;
        EXPECT_EQ(moved, c.moves) << c.lock;
        EXPECT_EQ(turned, c.turns) << c.lock;

        *lock = false;
        // The sticks are still held, so clearing the flag alone has to be enough to let the animal
        // move.
        glm::vec3 at = tw.dog().position();
        tw.StepSeconds(0.3);
        EXPECT_GT(glm::distance(tw.dog().position(), at), 0.1f) << c.lock << " released";
    }
}

TEST(AnimalController, OutsidePushesFadeAndASleepingBodyWaitsForInput) {
    DogWorld tw;
    Rigidbody& rb = tw.body();
    rb.AddRelativeForce({0, 0, 160}, ForceMode::Impulse);  // 4 m/s at 40 kg
    tw.Step();
    EXPECT_GT(rb.velocity().z, 3.0f);
    tw.StepSeconds(2);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
    EXPECT_GT(tw.dog().position().z, 0.8f);

    // Walking, a push forward adds to the walk for a while.
    tw.tc().SetAxis("Vertical", 1);
    tw.StepSeconds(1);
    rb.AddRelativeForce({0, 0, 160}, ForceMode::Impulse);
    // A push that merely replaced the walk or was overwritten by it would not last. Three steps
    // later the speed is still twice the walking 1.5 m/s, and it falls back to that once the push
    // has faded.
    tw.Step(3);
    EXPECT_GT(rb.velocity().z, 3.0f);
    tw.StepSeconds(3);
    EXPECT_NEAR(rb.velocity().z, 1.5f, 0.05f);

    tw.tc().SetAxis("Vertical", 0);
    // One step with the stick at zero clears the walking input before the body is put to sleep.
    // The controller then has to leave it asleep for the whole second, until the stick moves
    // again.
    tw.Step();
    rb.Sleep();
    tw.StepSeconds(1);
    EXPECT_TRUE(rb.IsSleeping());
    tw.tc().SetAxis("Vertical", 1);
    tw.StepSeconds(0.5);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_GT(rb.velocity().z, 1.0f);
}

TEST(AnimalController, SetsTheAnimatorsLocomotionParameters) {
    DogWorld tw;
    auto& animator = tw.Get<Animator>("Dog");
    tw.tc().SetAxis("Vertical", 1);
    tw.tc().SetButton("Sprint", true);
    tw.StepSeconds(1);
    // Sprinting doubles the full stick value of 1 to 2. Without sprint the stick value arrives
    // unchanged and with its sign, as the -0.5 below shows.
    EXPECT_EQ(animator.GetFloat("Vertical"), 2.0f);
    EXPECT_NEAR(animator.GetFloat("Speed"), 4.5f, 0.1f);
    EXPECT_TRUE(animator.GetBool("Moving"));
    EXPECT_TRUE(animator.GetBool("Sprint"));
    tw.tc().SetAxis("Vertical", -0.5f);
    tw.tc().SetAxis("Horizontal", 0.25f);
    tw.tc().SetButton("Sprint", false);
    tw.Step(2);
    EXPECT_EQ(animator.GetFloat("Vertical"), -0.5f);
    EXPECT_EQ(animator.GetFloat("Horizontal"), 0.25f);
    tw.controller().LockMovement = true;
    tw.Step();
    // The stick is still at -0.5, so the zero comes from the lock: the animator is given what the
    // animal may do, not what the player asks for.
    EXPECT_EQ(animator.GetFloat("Vertical"), 0.0f);
    EXPECT_FALSE(animator.GetBool("Moving"));
}

TEST(AnimalInput, DisabledItLeavesTheAnimalWithoutInput) {
    DogWorld tw;
    tw.tc().SetAxis("Vertical", 1);
    tw.StepSeconds(0.5);
    EXPECT_EQ(tw.controller().input(), glm::vec2(0, 1));
    tw.Get<AnimalInput>("Dog").SetEnabled(false);
    // Checked before any step: disabling the component clears the input at once, though the stick
    // is still fully forward. Otherwise the last value would keep the animal walking.
    EXPECT_EQ(tw.controller().input(), glm::vec2(0, 0));
    tw.StepSeconds(1);
    EXPECT_NEAR(glm::length(tw.body().velocity()), 0.0f, 0.05f);
}

TEST(AnimalController, WithoutABodyItSaysSoOnce) {
    TestWorld tw;
    tw.Load(
        R"json({"objects": [{"name": "Dog", "components": [{"type": "AnimalController"}]}]})json");
    // Covers many frames, so a message repeated on each of them would push the count above 1.
    tw.StepSeconds(0.5);
    EXPECT_EQ(tw.console.Count(
                  "AnimalController on 'Dog' has no enabled Rigidbody; the animal will not move"),
              1);
}

}  // namespace
}  // namespace dog::test
