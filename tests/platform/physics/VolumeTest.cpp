// Volume enter/exit events: when they fire, who hears them, and what disabling,
// deactivating and destroying do to a contact in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Counts the volume events its object hears, and logs them as "+Other" / "-Other".
class VolumeCounter : public Component {
  public:
    // The counts serve the table cases, where only totals matter; the log also keeps order and
    // names. Both start at zero for each test, since every test builds its own TestWorld.
    int enters = 0, exits = 0;
    std::vector<std::string> log;
    void OnVolumeEnter(Collider& other) override {
        ++enters;
        log.push_back("+" + other.object().name());
    }
    void OnVolumeExit(Collider& other) override {
        ++exits;
        log.push_back("-" + other.object().name());
    }
    static void Describe(TypeBuilder<VolumeCounter>&) {}
};

// Throws from inside the enter hook, so that a test can see whether one bad listener stops the
// others.
class Thrower : public Component {
  public:
    void OnVolumeEnter(Collider&) override { throw std::runtime_error("bad volume"); }
    static void Describe(TypeBuilder<Thrower>&) {}
};

// Given to each TestWorld so that the component names used in the scene JSON resolve to types.
// RegisterPhysics brings in the bodies and colliders, and the two listeners of this suite are
// added to them.
void Register(TypeRegistry& r) {
    RegisterPhysics(r);
    r.Register<VolumeCounter>("VolumeCounter");
    r.Register<Thrower>("Thrower");
}

// Zone (x -1..1) and Zone2 (x 0.5..2.5) are volumes; Mover is a small kinematic
// capsule far away; Rock is a static box.
constexpr const char* kScene = R"json({"objects": [
  {"id": "zone", "name": "Zone", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "VolumeCounter"}]},
  {"id": "zone2", "name": "Zone2", "position": [1.5, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "VolumeCounter"}]},
  {"id": "mover", "name": "Mover", "position": [6, 0, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true},
    {"type": "CapsuleCollider", "radius": 0.2, "height": 0.6}, {"type": "VolumeCounter"}]},
  {"id": "rock", "name": "Rock", "position": [0, 10, 0], "components": [
    {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "VolumeCounter"}]}
]})json";

// The capsule's radius is 0.2, so at x -0.5 it spans -0.7..-0.3, inside Zone alone; at 0.75 it
// spans 0.55..0.95, inside both; at 2.0 it spans 1.8..2.2, inside Zone2 alone. kAway is where the
// scene starts the mover, clear of both.
const glm::vec3 kInZone{-0.5f, 0, 0}, kInBoth{0.75f, 0, 0}, kInZone2{2.0f, 0, 0}, kAway{6, 0, 0};

// Writes the transform only and runs no step. Volume events come from stepping, so a Put shows in
// the counters only after Steps or another step has run.
void Put(TestWorld& tw, const char* path, glm::vec3 p) {
    tw.Obj(path).transform().SetPosition(p);
}
// Three frames at 60 fps hold at least one physics step.
void Steps(TestWorld& tw) {
    tw.Step(3);
}

// Zero by default, so an empty {} in a case means that the object must have heard nothing.
struct Counts {
    int enters = 0, exits = 0;
};

// One row of the table: act changes the world, and the three Counts are the totals that each
// object must have heard by the end. Rows are filled in by position, so a new field put in the
// middle would shift the values of the rows below.
struct VolumeCase {
    const char* name;
    std::function<void(TestWorld&)> act;
    Counts zone, zone2, mover;
    // Set when act destroys the object, whose counter then can't be looked up; its Counts in that
    // row are not checked.
    bool moverGone = false, zoneGone = false;
};

class VolumeCases : public ::testing::TestWithParam<VolumeCase> {};

// Each row gets a new world with the same scene: settle with the mover outside, run act, settle
// again, then compare totals. The mover's own counter is checked beside the zones', because both
// sides of a contact must hear it.
TEST_P(VolumeCases, DeliversEnterAndExitOncePerChange) {
    const VolumeCase& c = GetParam();
    TestWorld tw(Register);
    tw.Load(kScene);
    // Lets the world step once with everything apart, so that an event caused by the starting
    // layout would spoil the totals too.
    Steps(tw);
    c.act(tw);
    // The last change made by act has not been stepped yet; this is where it is noticed and its
    // events delivered.
    Steps(tw);
    auto check = [&](const char* path, Counts want) {
        auto& counter = tw.Get<VolumeCounter>(path);
        EXPECT_EQ(counter.enters, want.enters) << path;
        EXPECT_EQ(counter.exits, want.exits) << path;
    };
    if (!c.zoneGone) check("Zone", c.zone);
    check("Zone2", c.zone2);
    if (!c.moverGone) check("Mover", c.mover);
    // Rock must hear nothing in any row, including the one that puts it inside Zone: neither of
    // those two has a Rigidbody, and such a pair gives no events.
    check("Rock", {});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, VolumeCases,
    ::testing::Values(
        // Put teleports the kinematic mover by its transform, as movers and scripts do.
        VolumeCase{"KinematicTeleportIn",
                   [](TestWorld& tw) { Put(tw, "Mover", kInZone); },
                   {1, 0},
                   {},
                   {1, 0}},
        VolumeCase{"Stay",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       // A full second inside covers many steps, yet the totals stay at one enter:
                       // a contact that goes on is not reported again on each step.
                       tw.StepSeconds(1.0);
                   },
                   {1, 0},
                   {},
                   {1, 0}},
        VolumeCase{"Exit",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       // The steps between the two Puts are what make the enter happen. Without
                       // them the mover would only be seen at its last place, as in
                       // TeleportThroughBetweenStepsIsNothing.
                       Steps(tw);
                       Put(tw, "Mover", kAway);
                   },
                   {1, 1},
                   {},
                   {1, 1}},
        VolumeCase{"ReentryCountsAgain",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       Put(tw, "Mover", kAway);
                       Steps(tw);
                       // The exit has been delivered by now, so this is a new contact and the
                       // enter count goes to 2.
                       Put(tw, "Mover", kInZone);
                   },
                   {2, 1},
                   {},
                   {2, 1}},
        VolumeCase{"PassesRightThroughInSteps",
                   [](TestWorld& tw) {
                       // Zone spans z -1..1. At z -1.5 the capsule reaches only to -1.3 and is
                       // still outside; from -1 to 1 it overlaps at five stops, and at 1.5 it
                       // begins at 1.3 and is out. Five stops inside must still give one enter and
                       // one exit. Steps of 0.5 are exact in a float, so the loop does reach 1.5.
                       for (float z = -3.0f; z <= 1.5f; z += 0.5f) {  // ends just past the far side
                           Put(tw, "Mover", {-0.5f, 0, z});
                           Steps(tw);
                       }
                   },
                   {1, 1},
                   {},
                   {1, 1}},
        VolumeCase{"KinematicMovePosition",
                   [](TestWorld& tw) { tw.Get<Rigidbody>("Mover").MovePosition(kInZone); },
                   {1, 0},
                   {},
                   {1, 0}},
        VolumeCase{"TeleportThroughBetweenStepsIsNothing",
                   [](TestWorld& tw) {
                       // No step runs between these two writes, so physics sees only the final
                       // place. Nothing is swept along the path from one to the other, and both
                       // counters stay at zero.
                       Put(tw, "Mover", kInZone);
                       Put(tw, "Mover", kAway);
                   },
                   {},
                   {},
                   {}},
        VolumeCase{"TwoVolumesAtOnce",
                   [](TestWorld& tw) { Put(tw, "Mover", kInBoth); },
                   {1, 0},
                   {1, 0},
                   {2, 0}},
        VolumeCase{"DisabledColliderEndsWithoutExitAndReentersWhenEnabled",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       // Disabling drops the contact without an exit. The steps after it matter:
                       // they let the world run with the collider off, so that enabling it again
                       // in the same place counts as a new enter, giving 2 enters and 0 exits.
                       tw.Get<CapsuleCollider>("Mover").SetEnabled(false);
                       Steps(tw);
                       tw.Get<CapsuleCollider>("Mover").SetEnabled(true);
                   },
                   {2, 0},
                   {},
                   {2, 0}},
        VolumeCase{"DisabledVolumeEndsWithoutExit",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       tw.Get<BoxCollider>("Zone").SetEnabled(false);
                       Steps(tw);
                       // The mover leaves after the volume has been switched off, and the contact
                       // was already dropped then, so the move must not bring a late exit to
                       // either side.
                       Put(tw, "Mover", kAway);
                   },
                   {1, 0},
                   {},
                   {1, 0}},
        VolumeCase{"DeactivatedObjectEndsWithoutExitAndReentersWhenActive",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       // Same outcome as disabling the collider, but here the whole object goes,
                       // with its body and its own counter.
                       tw.Obj("Mover").SetActive(false);
                       Steps(tw);
                       tw.Obj("Mover").SetActive(true);
                   },
                   {2, 0},
                   {},
                   {2, 0}},
        VolumeCase{"MoverDestroyedWhileInside",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       // Zone keeps its one enter and hears no exit, as there is no longer a
                       // collider to name in it. The mover's counter has gone with it, hence the
                       // true at the end of the row.
                       tw.world.Destroy(&tw.Obj("Mover"));
                   },
                   {1, 0},
                   {},
                   {},
                   true},
        VolumeCase{"VolumeDestroyedWhileInside",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       // The mirror of the case before: the mover survives with one enter and no
                       // exit. The row has to spell out false for moverGone to reach zoneGone.
                       tw.world.Destroy(&tw.Obj("Zone"));
                   },
                   {},
                   {},
                   {1, 0},
                   false,
                   true},
        VolumeCase{"TriggerFlagClearedWhileInsideIsAnExit",
                   [](TestWorld& tw) {
                       Put(tw, "Mover", kInZone);
                       Steps(tw);
                       // Unlike disabling, this leaves both colliders present and only ends Zone's
                       // being a volume, so both sides do hear an exit.
                       tw.Get<BoxCollider>("Zone").isTrigger = false;
                   },
                   {1, 1},
                   {},
                   {1, 1}},
        VolumeCase{"StaticColliderInAVolumeIsNothing",
                   [](TestWorld& tw) { Put(tw, "Rock", kInZone); },
                   {},
                   {},
                   {}}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// One Put takes the mover out of Zone and into Zone2, so both changes are found together. The
// mover's log then shows the order of delivery: the exit from the old volume first, then the enter
// into the new one.
TEST(Physics, ExitsComeBeforeEntersAndNameTheOtherCollider) {
    TestWorld tw(Register);
    tw.Load(kScene);
    Put(tw, "Mover", kInZone);
    Steps(tw);
    Put(tw, "Mover", kInZone2);
    Steps(tw);
    EXPECT_EQ(tw.Get<VolumeCounter>("Mover").log,
              (std::vector<std::string>{"+Zone", "-Zone", "+Zone2"}));
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").log, (std::vector<std::string>{"+Mover", "-Mover"}));
}

// A collider on a child of a body is reported as itself, to its own object and to the body's.
TEST(Physics, ChildColliderOfABodyReportsToBothObjects) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Zone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "VolumeCounter"}]},
      {"name": "Dog", "position": [-6, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "VolumeCounter"}],
       "children": [{"name": "Paw", "position": [2, 0, 0], "components": [
        {"type": "SphereCollider", "radius": 0.25}, {"type": "VolumeCounter"}]}]}
    ]})json");
    Steps(tw);
    // The box spans x -2.75..-2.25, short of Zone's edge at -1, while the paw stands at -2.5 + 2 =
    // -0.5. The Dog's counter hears +Zone only because the paw belongs to its body.
    Put(tw, "Dog", {-2.5f, 0, 0});  // the paw is in, the dog's own box is not
    Steps(tw);
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").log, std::vector<std::string>{"+Paw"});
    EXPECT_EQ(tw.Get<VolumeCounter>("Dog").log, std::vector<std::string>{"+Zone"});
    EXPECT_EQ(tw.Get<VolumeCounter>("Dog/Paw").log, std::vector<std::string>{"+Zone"});
    // The box now spans -1.45..-0.95 and crosses the edge at -1. The paw, at 0.8, spans 0.55..1.05
    // and still overlaps, so Zone gets +Dog and no -Paw.
    Put(tw, "Dog", {-1.2f, 0, 0});  // now the box too
    Steps(tw);
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").log, (std::vector<std::string>{"+Paw", "+Dog"}));
}

// Covers the two ways a contact can start without a teleport: a dynamic body falling into a still
// volume, and a volume carried by a kinematic body into a still collider.
TEST(Physics, FallingBodyAndMovingVolumeAreSeen) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Pool", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]}, {"type": "VolumeCounter"}]},
      {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Ball", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25}, {"type": "VolumeCounter"}]},
      {"name": "Wall", "tag": "Wall", "position": [10, 0, 0], "components": [
        {"type": "BoxCollider", "size": [1, 4, 4]}, {"type": "VolumeCounter"}]},
      {"name": "Shot", "position": [6, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}, {"type": "VolumeCounter"}]}
    ]})json");
    // The ground's top is at -1 + 0.5 = -0.5, so the ball rests with its centre at -0.5 + 0.25 =
    // -0.25. That is still inside the pool, which spans y -0.5..0.5, so no exit follows.
    tw.StepSeconds(2.0);  // falls into the pool and comes to rest on the ground under it
    EXPECT_EQ(tw.Get<VolumeCounter>("Pool").log, std::vector<std::string>{"+Ball"});
    EXPECT_NEAR(tw.Obj("Ball").transform().position().y, -0.25f, 0.02f);
    // A volume that moves with a kinematic body meets a static wall.
    for (int i = 0; i < 60 && tw.Get<VolumeCounter>("Shot").enters == 0; ++i) {
        // Stops at the first enter, so that the position checked below is the place of contact.
        // Sixty moves cover 6 units where 3.3 are needed; if the contact is missed, the loop still
        // ends and the checks fail.
        tw.Obj("Shot").transform().Translate({0.1f, 0, 0}, Space::World);
        tw.Step();
    }
    // Here the volume is the one that moves and the wall has no Rigidbody. One body in the pair is
    // enough, and both sides hear it.
    EXPECT_EQ(tw.Get<VolumeCounter>("Shot").log, std::vector<std::string>{"+Wall"});
    EXPECT_EQ(tw.Get<VolumeCounter>("Wall").log, std::vector<std::string>{"+Shot"});
    EXPECT_NEAR(tw.Obj("Shot").transform().position().x, 9.3f,
                0.15f);  // 10 - 0.5 - 0.2, within one move
}

// Thrower stands before VolumeCounter on the same object. An exception that escaped delivery would
// leave the later counter, or the mover's, at zero.
TEST(Physics, ThrowingHookIsLoggedAndOthersStillHear) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Zone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Thrower"}, {"type": "VolumeCounter"}]},
      {"name": "Mover", "position": [6, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}, {"type": "VolumeCounter"}]}
    ]})json");
    Put(tw, "Mover", {0, 0, 0});
    Steps(tw);
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").enters, 1);
    EXPECT_EQ(tw.Get<VolumeCounter>("Mover").enters, 1);
    // The log line names the hook, the object, the component type and the exception's text, and
    // must appear once for the one enter.
    EXPECT_EQ(tw.console.Count("OnVolumeEnter on 'Zone' (Thrower) threw: bad volume"), 1);
}

// A volume that hides its own object on entry (a pick-up) hears nothing more.
class HideOnEnter : public Component {
  public:
    int enters = 0;
    // Deactivates its own object from inside the hook, while the event is still being delivered,
    // so delivery has to cope with a listener's object going inactive under it.
    void OnVolumeEnter(Collider&) override {
        ++enters;
        object().SetActive(false);
    }
    static void Describe(TypeBuilder<HideOnEnter>&) {}
};

TEST(Physics, VolumeThatHidesItselfOnEntryHearsNoExit) {
    // Wraps the shared Register to add the one type that only this test needs.
    TestWorld tw([](TypeRegistry& r) {
        Register(r);
        r.Register<HideOnEnter>("HideOnEnter");
    });
    tw.Load(R"json({"objects": [
      {"name": "Bone", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1}, {"type": "HideOnEnter"}]},
      {"name": "Dog", "position": [6, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}, {"type": "VolumeCounter"}]}
    ]})json");
    Put(tw, "Dog", {0, 0, 0});
    Steps(tw);
    // The contact was dropped when Bone went inactive, so moving away must give the dog no
    // "-Bone". The dog does hear "+Bone", although the volume hides itself in answer to that same
    // enter.
    Put(tw, "Dog", kAway);
    Steps(tw);
    EXPECT_EQ(tw.Get<HideOnEnter>("Bone").enters, 1);
    EXPECT_EQ(tw.Get<VolumeCounter>("Dog").log, std::vector<std::string>{"+Bone"});
}

// Enemy has neither a Rigidbody nor a separate collider: the controller alone must be enough to
// set off a volume and be named as the other collider.
TEST(Physics, CharacterControllerWalksIntoAVolume) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Zone", "position": [4, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "VolumeCounter"}]},
      {"name": "Enemy", "components": [{"type": "CharacterController", "center": [0, 1, 0]}, {"type": "VolumeCounter"}]}
    ]})json");
    auto& cc = tw.Get<CharacterController>("Enemy");
    // Sixty moves of 0.1 take the enemy from x 0 to 6, right through Zone, which spans 3..5. A
    // step after each move lets the volume see it on the way.
    for (int i = 0; i < 60; ++i) {
        cc.Move({0.1f, 0, 0});
        tw.Step();
    }
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").log, (std::vector<std::string>{"+Enemy", "-Enemy"}));
    EXPECT_EQ(tw.Get<VolumeCounter>("Enemy").log, (std::vector<std::string>{"+Zone", "-Zone"}));
}

TEST(Physics, IgnoredPairHasNoVolumeEvents) {
    TestWorld tw(Register);
    tw.Load(kScene);
    auto& physics = tw.world.System<PhysicsWorld>();
    // Set before the mover arrives, so the pair never starts a contact. Only this pair is
    // affected: Zone2's enter shows that the mover did get there.
    physics.IgnoreCollision(tw.Get<BoxCollider>("Zone"), tw.Get<CapsuleCollider>("Mover"));
    Put(tw, "Mover", kInBoth);
    Steps(tw);
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").enters, 0);
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone2").enters, 1);
    // Passing false lifts the ignore. The mover hasn't moved and stands in both volumes, so the
    // enter must come from the overlap that is already there.
    physics.IgnoreCollision(tw.Get<BoxCollider>("Zone"), tw.Get<CapsuleCollider>("Mover"), false);
    Steps(tw);
    EXPECT_EQ(tw.Get<VolumeCounter>("Zone").enters, 1);
}

// A kinematic box moved by code with nothing simulated near it has its Bullet
// object brought up to date only when something reads it: every reader must
// find it where its transform says, through steps, a removal beside it, a
// move asked for and a body dropped on it.
TEST(Physics, AWalkerMovedByCodeIsFoundWhereItIs) {
    TestWorld tw(Register);
    tw.Load(R"json({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 40]}]},
      {"name": "Bystander", "position": [-30, 0.5, 10], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
      {"name": "Walker", "position": [10, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
      {"name": "Gate", "position": [20, 0.5, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "VolumeCounter"}]},
      {"name": "Crate", "position": [-20, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}
    ]})json");
    auto& physics = tw.world.System<PhysicsWorld>();
    Transform& walker = tw.Obj("Walker").transform();
    // Looks straight down at x and gives what is hit first and its height in hundredths, rounded
    // so that float noise doesn't show. The walker's centre is at 0.5 and its top at 1, which
    // reads "Walker@100"; bare ground reads "Ground@0".
    auto topAt = [&](float x) {
        RaycastHit hit;
        if (!physics.Raycast({x, 20, 0}, {0, -1, 0}, kUnlimited, kDefaultRaycastLayers, hit))
            return std::string("none");
        return hit.collider->object().name() + "@" + std::to_string(std::lround(hit.point.y * 100));
    };
    // Writes the transform and runs one physics step of 0.02 s. Simulate is called directly
    // because the velocity check below depends on exactly one step per move.
    auto walkTo = [&](float x) {
        walker.SetPosition({x, 0.5f, 0});
        physics.Simulate(0.02f);
    };
    for (int k = 0; k < 3; ++k) physics.Simulate(0.02f);
    // Five moves in a row with no query between them, so the first read after them has to find the
    // last place, not an earlier one.
    for (float x : {11.0f, 12.0f, 13.0f, 14.0f, 15.0f}) walkTo(x);
    EXPECT_EQ(topAt(15), "Walker@100");
    EXPECT_EQ(topAt(10), "Ground@0");
    // A second kind of reader. The count must be exactly 1: the walker is neither missed nor
    // listed twice.
    auto near = physics.OverlapSphere({15, 0.5f, 0}, 0.1f);
    EXPECT_EQ(std::count(near.begin(), near.end(), &tw.Get<BoxCollider>("Walker")), 1);

    // An entry removed beside it moves entries about.
    tw.world.Destroy(&tw.Obj("Bystander"));
    tw.Step();
    walkTo(16);
    EXPECT_EQ(topAt(16), "Walker@100");
    EXPECT_EQ(topAt(15), "Ground@0");

    // Into the volume, then a move asked for from where it stands.
    for (float x : {17.0f, 18.0f, 19.0f}) walkTo(x);
    EXPECT_EQ(tw.Get<VolumeCounter>("Gate").log, std::vector<std::string>{"+Walker"});
    auto& body = tw.Get<Rigidbody>("Walker");
    // The move is measured from where the transform stands: (19.1 - 19) / 0.02 = 5. Measured from
    // a stale place such as 16, it would come out as 155. The height is unchanged, so the vertical
    // speed must be exactly zero.
    body.MovePosition({19.1f, 0.5f, 0});
    physics.Simulate(0.02f);
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);  // 10 cm in a step
    EXPECT_EQ(body.velocity().y, 0.0f);

    // Out again, and a crate dropped on it lands on it where it now is.
    for (float x : {24.0f, 30.0f}) walkTo(x);
    EXPECT_EQ(tw.Get<VolumeCounter>("Gate").log, (std::vector<std::string>{"+Walker", "-Walker"}));
    // The crate's underside starts at 2.0 and falls to the walker's top at 1.0, so it rests with
    // its centre at 1.5. Had the walker been left behind elsewhere, the crate would end on the
    // ground at 0.5.
    tw.Obj("Crate").transform().SetPosition({30, 2.5f, 0});
    tw.StepSeconds(1.5);
    EXPECT_NEAR(tw.Obj("Crate").transform().position().y, 1.5f, 0.05f);
    // A kinematic body isn't pushed by what lands on it, so x must be unchanged.
    EXPECT_NEAR(walker.position().x, 30.0f, 1e-6f);
}

}  // namespace
}  // namespace dog::test
