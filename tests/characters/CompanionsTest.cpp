// The mate that follows the player's dog over the navigation mesh, the looping
// animation list, the butcher's beat and the cutscene copies of the chosen dog.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "activities/GenericTargetMovement.h"
#include "characters/BucherAI.h"
#include "characters/CutSceneDog.h"
#include "characters/CutSceneDogAnimations.h"
#include "characters/MateAI.h"
#include "characters/MateAnimations.h"
#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Counts captured lines whose whole text is equal, at whatever level. This suits short texts such
// as a dog's number, which a substring search could also find inside other lines.
int Lines(const Console& c, std::string_view text) {
    int n = 0;
    for (const LogLine& l : c.Captured()) n += l.text == text;
    return n;
}

// Counts by substring and only among errors, so a test can quote the telling part of a message and
// leave out the names around it.
int Errors(const Console& c, std::string_view text) {
    int n = 0;
    for (const LogLine& l : c.Captured())
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) ++n;
    return n;
}

// Three looping states and no transitions: the MateAI tests read the gait from the animator's
// bools, not from the state being played.
json MateAnimator() {
    return {{"type", "Animator"},
            {"defaultState", "Idle"},
            {"states", json::array({{{"name", "Idle"}, {"loop", true}},
                                    {{"name", "Walk"}, {"loop", true}},
                                    {{"name", "Run"}, {"loop", true}}})}};
}

// Open ground 60 x 60 m centred on the origin, with a house (a navigation
// obstacle) 8 m wide across x = 0 from z = 6 to z = 12; the player's dog and
// a mate with the given MateAI fields.
struct MateWorld : TestWorld {
    // The three flags each leave out one thing MateAI needs, for the test of a faulty set-up. The
    // mate's fields are taken by value because the component type is added to them here.
    explicit MateWorld(glm::vec3 mateAt, glm::vec3 dogAt, json mate = json::object(),
                       bool withAgent = true, bool withAnimator = true, bool withDog = true) {
        mate["type"] = "MateAI";
        json comps = json::array();
        if (withAgent) comps.push_back({{"type", "NavAgent"}, {"radius", 0.4}});
        if (withAnimator) comps.push_back(MateAnimator());
        comps.push_back(mate);
        json objects = json::array(
            {test::Obj("Ground", {0, -0.05f, 0},
                       json::array({{{"type", "NavSurface"}, {"size", Vec({60, 0.1f, 60})}}})),
             test::Obj(
                 "House", {0, 2.5f, 9},
                 json::array(
                     {{{"type", "NavSurface"}, {"size", Vec({8, 5, 6})}, {"obstacle", true}}})),
             test::Obj("Mate", mateAt, comps)});
        if (withDog) {
            json dog = test::Obj("Dog", dogAt);
            // The MateAI fields hold no reference to the dog; what marks it as the one to follow
            // is the Player tag, not its name.
            dog["tag"] = "Player";
            objects.push_back(dog);
        }
        // Several tests cause errors on purpose. They are still captured for counting but kept out
        // of the test output.
        console.SetStderr(false);
        Load(json{{"objects", objects}}.dump());
        // One frame is run here so that the mate has made its first choice: tests read its gait,
        // speed and destination straight after construction.
        Step();
    }
    MateAI& mate() { return Get<MateAI>("Mate"); }
    NavAgent& agent() { return Get<NavAgent>("Mate"); }
    Animator& anim() { return Get<Animator>("Mate"); }
    // The straight distance, not the length of the path on the mesh. Use it only while both the
    // mate and the dog exist.
    float Gap() {
        return glm::distance(Obj("Mate").transform().position(), Obj("Dog").transform().position());
    }
    // Joins the names of the bools that are set, so two set at once give something like "IdleRun"
    // and fail the comparison, and none set gives an empty text.
    std::string Gait() {
        Animator& a = anim();
        std::string s;
        if (a.GetBool("IsIdle")) s += "Idle";
        if (a.GetBool("IsWalking")) s += "Walk";
        if (a.GetBool("IsRunning")) s += "Run";
        return s;
    }
};

// With the default fields the mate runs at 2.5 m and stands at 1.9 m, so the switch between
// standing and following lies between the two. Bool, speed and the following flag have to change
// together.
TEST(MateAI, GaitByDistanceWithTheDefaults) {
    {
        MateWorld tw({0, 0, -2.5f}, {0, 0, 0});
        EXPECT_EQ(tw.Gait(), "Run");
        EXPECT_FLOAT_EQ(tw.agent().speed, 4);
        EXPECT_TRUE(tw.mate().following());
    }
    {
        MateWorld tw({0, 0, -1.9f}, {0, 0, 0});
        EXPECT_EQ(tw.Gait(), "Idle");
        EXPECT_FLOAT_EQ(tw.agent().speed, 0);
        EXPECT_FALSE(tw.mate().following());
    }
}

// The gait is chosen when a follow begins and kept until the mate stops.
TEST(MateAI, WalkingBandAndAKeptRun) {
    // With these fields 4 m lies between the stop distance of 2 and the follow distance of 6 and
    // gives a walk, while 7 m lies beyond both and gives a run.
    json band = {{"followDistance", 6}, {"stopDistance", 2}};
    {
        MateWorld tw({-4, 0, 0}, {0, 0, 0}, band);
        EXPECT_EQ(tw.Gait(), "Walk");
        EXPECT_FLOAT_EQ(tw.agent().speed, 1.5f);
    }
    MateWorld tw({-7, 0, 0}, {0, 0, 0}, band);
    EXPECT_EQ(tw.Gait(), "Run");
    // Guards the checks inside the loop: if the mate never came between 2.2 and 6 m they would not
    // run, and the test would pass without testing a thing.
    bool ranThroughTheBand = false;
    // About 5 m at 4 m/s takes little more than a second, so 600 frames is just a cap against a
    // mate that doesn't arrive.
    for (int i = 0; i < 600 && tw.Gap() > 2.0f; ++i) {
        tw.Step();
        // The lower bound is 2.2 and not 2 so that the last frames, in which the mate may already
        // be stopping, are left out.
        if (tw.Gap() < 6.0f && tw.Gap() > 2.2f) {
            ranThroughTheBand = true;
            EXPECT_EQ(tw.Gait(), "Run") << tw.Gap();
            EXPECT_FLOAT_EQ(tw.agent().speed, 4);
        }
    }
    EXPECT_TRUE(ranThroughTheBand);
    tw.StepSeconds(0.5);
    EXPECT_LE(tw.Gap(), 2.05f);
    EXPECT_EQ(tw.Gait(), "Idle");
    EXPECT_FLOAT_EQ(tw.agent().speed, 0);
    EXPECT_FALSE(tw.mate().following());
}

// The destination is the dog's position as it was at the last refresh, twice a second.
TEST(MateAI, RefreshesTheDestinationTwiceASecond) {
    // 20 m apart, the mate is still on its way throughout, so a changed destination can't be due
    // to its arriving. Both stand at z = -20, well clear of the house.
    MateWorld tw({-20, 0, -20}, {0, 0, -20});
    glm::vec3 first = tw.agent().destination();
    EXPECT_NEAR(first.x, 0, 0.2f);
    tw.Obj("Dog").transform().SetPosition({10, 0, -20});
    // At 0.3 s the dog has moved but the old destination must still hold; at 0.55 s the
    // half-second refresh is past and the new place must be there.
    tw.StepSeconds(0.3);
    EXPECT_NEAR(tw.agent().destination().x, 0, 0.2f);
    tw.StepSeconds(0.25);
    EXPECT_NEAR(tw.agent().destination().x, 10, 0.2f);
}

// The dog on the far side of the house: the mate goes round it, never through.
TEST(MateAI, FollowsTheDogRoundAHouse) {
    // The straight line from z = 2 to z = 16 runs through the middle of the house. Going round
    // takes roughly 18 m, under 5 s at 4 m/s, so 15 s leaves ample time.
    MateWorld tw({0, 0, 2}, {0, 0, 16});
    bool insideHouse = false;
    for (int i = 0; i < 60 * 15; ++i) {
        tw.Step();
        glm::vec3 p = tw.Obj("Mate").transform().position();
        // The box is 0.1 m smaller than the house on each side, so brushing a wall doesn't count.
        // It is tested in each frame because the final position tells nothing about the route.
        if (p.x > -3.9f && p.x < 3.9f && p.z > 6.1f && p.z < 11.9f) insideHouse = true;
    }
    EXPECT_FALSE(insideHouse);
    EXPECT_LE(tw.Gap(), 2.05f);
    EXPECT_EQ(tw.Gait(), "Idle");
}

TEST(MateAI, MissingSetUpIsOneErrorAndDisablesIt) {
    struct Case {
        const char* what;
        bool agent, animator, dog;
    };
    // Each row takes away just one of the three needs. The extra second of frames shows that the
    // error is not repeated.
    for (Case c : {Case{"no agent", false, true, true}, Case{"no animator", true, false, true},
                   Case{"no dog", true, true, false}}) {
        MateWorld tw({0, 0, -5}, {0, 0, 0}, json::object(), c.agent, c.animator, c.dog);
        tw.StepSeconds(1);
        EXPECT_EQ(Errors(tw.console, "the player, the navigation agent or the animator was not"), 1)
            << c.what;
        EXPECT_FALSE(tw.mate().enabled()) << c.what;
    }
}

TEST(MateAI, ADestroyedDogLeavesItIdleWithOneError) {
    MateWorld tw({0, 0, -10}, {0, 0, 0});
    tw.StepSeconds(0.5);
    // The dog must vanish in the middle of a follow; were the mate already idle, the checks for
    // idle and zero speed below would prove nothing.
    ASSERT_TRUE(tw.mate().following());
    tw.world.Destroy(&tw.Obj("Dog"));
    // Two seconds cover several refreshes of the destination, and the missing dog may be reported
    // in only one of them.
    tw.StepSeconds(2);
    EXPECT_EQ(Errors(tw.console, "the dog it follows is gone"), 1);
    EXPECT_EQ(tw.Gait(), "Idle");
    EXPECT_FLOAT_EQ(tw.agent().speed, 0);
    EXPECT_FALSE(tw.mate().following());
}

// The reward-dog switch hides one dog and shows another: the mate follows the new one.
TEST(MateAI, FollowsTheDogNowControlled) {
    MateWorld tw({0, 0, -10}, {0, 0, -12});
    // The copy becomes the second dog, and the first is switched off rather than destroyed, so a
    // pointer to it would still be usable. The mate has to notice that its target is inactive and
    // look again.
    SceneObject& dog2 = tw.world.Instantiate(tw.Obj("Dog"));
    dog2.transform().SetPosition({20, 0, -10});
    tw.Obj("Dog").SetActive(false);
    // About 18 m at 4 m/s takes some 4.5 s; 12 s also leaves room for noticing the switch and
    // finding the new path.
    tw.StepSeconds(12);
    EXPECT_LT(glm::distance(tw.Obj("Mate").transform().position(), dog2.transform().position()),
              2.05f);
    EXPECT_EQ(tw.mate().target(), &dog2);
}

// The ground reaches 30 m from the origin on each side, so a mate at 100, 100 has no mesh under
// it. It must neither snap to the mesh nor report the failure at each refresh.
TEST(MateAI, OffTheMeshItStaysPutWithOneError) {
    MateWorld tw({100, 0, 100}, {0, 0, 0});
    tw.StepSeconds(3);
    EXPECT_EQ(Errors(tw.console, "no path on the navigation mesh"), 1);
    glm::vec3 p = tw.Obj("Mate").transform().position();
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.z, 100);
}

// ---- MateAnimations ----

TEST(MateAnimations, PlaysTheListInOrderAndWraps) {
    // Each clip calls OnAnimationComplete by an event at its end, and that call starts the next
    // name in the list. Stand is the default state but is not in the list, so its absence from the
    // result shows that the list takes over at the start.
    TestWorld tw;
    tw.Load(R"json({"objects": [{"name": "Man", "components": [
        {"type": "Animator", "defaultState": "Stand", "states": [
          {"name": "Stand", "loop": true},
          {"name": "A", "length": 1, "events": [{"time": 1, "op": "OnAnimationComplete"}]},
          {"name": "B", "length": 1, "events": [{"time": 1, "op": "OnAnimationComplete"}]},
          {"name": "C", "length": 1, "events": [{"time": 1, "op": "OnAnimationComplete"}]}]},
        {"type": "MateAnimations", "animationNames": ["A", "B", "C"]}]}]})json");
    tw.Step();
    EXPECT_EQ(tw.console.Count("Man"), 1);
    auto& a = tw.Get<Animator>("Man");
    std::string seen = a.currentState();
    // 6.5 s of clips one second long: A is already playing, and six changes follow, B C A B C A.
    // The extra half second keeps the end of the test away from a change.
    for (int i = 0; i < 60 * 6 + 30; ++i) {
        std::string before = a.currentState();
        tw.Step();
        if (a.currentState() != before) seen += a.currentState();
    }
    EXPECT_EQ(seen, "ABCABCA");
}

TEST(MateAnimations, AnEmptyListPlaysNothing) {
    TestWorld tw;
    tw.Load(R"json({"objects": [{"name": "Man", "components": [
        {"type": "Animator", "defaultState": "Stand", "states": [{"name": "Stand", "loop": true}]},
        {"type": "MateAnimations"}]}]})json");
    tw.StepSeconds(1);
    auto& m = tw.Get<MateAnimations>("Man");
    // Called by hand, since Stand has no event that would do it. With no names there is nothing to
    // move on to, so state and index must stay as they are.
    m.OnAnimationComplete();
    EXPECT_EQ(tw.Get<Animator>("Man").currentState(), "Stand");
    EXPECT_EQ(m.currentAnimationIndex(), 0);
}

// ---- BucherAI ----

struct ButcherWorld : TestWorld {
    // With `body`, a kinematic body (a car of the traffic) goes the beat in physics steps.
    explicit ButcherWorld(int points, bool body = false) {
        // `points` must be from 0 to 3, as there are three names. The points lie 3 m apart
        // starting at the butcher's own place, which at 3 m/s makes one second from each to the
        // next.
        json refs = json::array();
        json objects = json::array();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < points; ++i) {
            objects.push_back(test::Obj(names[i], {static_cast<float>(i) * 3.0f, 0, 0}));
            refs.push_back(Ref_(names[i]));
        }
        json parts = json::array(
            {{{"type", "Animator"}, {"states", json::array({{{"name", "Idle"}, {"loop", true}}})}},
             {{"type", "BucherAI"}, {"movePoints", refs}, {"walkSound", "step"}}});
        if (body) {
            // The body is kinematic and without gravity, so the script alone moves it and it
            // doesn't fall, there being no floor in this scene.
            parts.push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
            parts.push_back({{"type", "BoxCollider"}});
        }
        objects.push_back(test::Obj("Butcher", {0, 0, 0}, parts));
        Load(json{{"objects", objects}}.dump());
        Step();
    }
    float X() { return Obj("Butcher").transform().position().x; }
};

// A, B, C at x = 0, 3, 6 and 3 m/s: a point a second, there and back (he
// turns within 0.1 m of each point).
TEST(BucherAI, PacesThereAndBack) {
    for (bool body : {false, true}) {
        ButcherWorld tw(3, body);
        EXPECT_TRUE(tw.Get<Animator>("Butcher").GetBool("IsMoving"));
        std::string beat;
        int last = -1;
        // Records a letter when he comes near a point. The window of 0.15 m is wider than the 0.1
        // m at which he turns, so a turn can't be missed.
        for (int i = 0; i < 60 * 9; ++i) {
            tw.Step();
            int at = -1;
            for (int p = 0; p < 3; ++p)
                if (std::abs(tw.X() - 3.0f * static_cast<float>(p)) < 0.15f) at = p;
            if (at >= 0 && at != last) beat += static_cast<char>('A' + at);
            // Kept while he is between points, so standing near a point for several frames adds
            // one letter and not one for each frame.
            if (at >= 0) last = at;
        }
        // A there-and-back beat reaches its seventh letter after six seconds; what the remaining
        // three add is cut off. A beat that jumped from C back to A would read ABCA instead of
        // ABCB.
        EXPECT_EQ(beat.substr(0, 7), "ABCBABC") << (body ? "with a body" : "on foot");
        if (body) {
            // Still 3 m/s: 1.5 s from A is half way from B to C.
            ButcherWorld again(3, true);
            again.StepSeconds(1.5);
            EXPECT_NEAR(again.X(), 4.5f, 0.25f);
        }
    }
}

TEST(BucherAI, OnePointOrNoneStandsStill) {
    {
        // The one point is where he already stands, so there is nowhere to go and no next index to
        // take.
        ButcherWorld tw(1);
        tw.StepSeconds(2);
        EXPECT_FLOAT_EQ(tw.X(), 0);
        EXPECT_EQ(tw.Get<BucherAI>("Butcher").currentPointIndex(), 0);
    }
    // With no points the index has nothing to refer to, so the test asks for the moving flag and
    // the animator's bool instead.
    ButcherWorld tw(0);
    tw.StepSeconds(2);
    EXPECT_FALSE(tw.Get<BucherAI>("Butcher").isMoving());
    EXPECT_FALSE(tw.Get<Animator>("Butcher").GetBool("IsMoving"));
}

TEST(BucherAI, FootstepAtHisPlaceOrSilent) {
    ButcherWorld tw(2);
    tw.Get<BucherAI>("Butcher").PlayWalkSound();
    EXPECT_EQ(tw.world.System<AudioSystem>().PlayCount("step"), 1);
    // An empty name means no footstep: the count must stay at 1 after the second call.
    tw.Get<BucherAI>("Butcher").walkSound.clear();
    tw.Get<BucherAI>("Butcher").PlayWalkSound();
    EXPECT_EQ(tw.world.System<AudioSystem>().PlayCount("step"), 1);
}

// ---- cutscene copies ----

// A level manager with the chosen dog, and a cutscene holding the four copies
// (hidden), a place for the copy and a second place for UpdateDogPos.
struct CutsceneWorld : TestWorld {
    explicit CutsceneWorld(int chosen, bool withPos = true) {
        // The store has to be filled before Load, because the choice of dog is read from it as the
        // scene starts.
        store.SetInt(keys::Tutorial, 1);
        store.SetInt(keys::PlayerSelected, chosen);
        json dogs = json::array(), copies = json::array(), list = json::array();
        for (int i = 0; i < 4; ++i) {
            // Copy i starts at x = i, which lets a test tell a copy that was left alone from one
            // that was moved. Copies start inactive and with their mover disabled, so both have to
            // be switched on by the code under test.
            std::string id = "Copy" + std::to_string(i);
            copies.push_back(test::Obj(
                id, {static_cast<float>(i), 0, 0},
                json::array({{{"type", "Animator"},
                              {"defaultState", "Idle"},
                              {"states", json::array({{{"name", "Idle"}}, {{"name", "Attack"}}})}},
                             {{"type", "GenericTargetMovement"}, {"enabled", false}}}),
                false));
            // The two cutscene components get the same copies in the same order, and the position
            // in each list is the dog's number.
            dogs.push_back({{"Dog", Ref_(id)}});
            list.push_back(Ref_(id));
        }
        json cut = {{"type", "CutSceneDog"}, {"dogs", dogs}, {"catModle", Ref_("Cat")}};
        if (withPos) cut["Dogpos"] = Ref_("Pos");
        // GameManager gets four empty player entries, one for each dog number that the tests
        // choose.
        json scene = {
            {"objects",
             json::array(
                 {test::Obj("GameManager", {},
                            json::array({{{"type", "GameManager"},
                                          {"levelinfo", json::array({{{"target", 1}}})},
                                          {"activePlayer",
                                           json::array({json::object(), json::object(),
                                                        json::object(), json::object()})}}})),
                  test::Obj("Pos", {10, 0, 5}), test::Obj("There", {-4, 0, 8}),
                  test::Obj("Cat", {},
                            json::array({{{"type", "GenericTargetMovement"}, {"enabled", false}}})),
                  test::Obj("Cutscene", {},
                            json::array({cut, {{"type", "CutSceneDogAnimations"}, {"Dog", list}}}),
                            true, copies)})}};
        console.SetStderr(false);
        Load(scene.dump());
        Step();
    }
    // The copies are children of Cutscene, so they are looked up by path.
    SceneObject& Copy(int i) { return Obj("Cutscene/Copy" + std::to_string(i)); }
    CutSceneDog& cut() { return Get<CutSceneDog>("Cutscene"); }
};

// The chosen dog's copy, for each of the four dogs: shown, placed, moved,
// animated; the other three stay hidden where they were.
TEST(CutSceneDog, ShowsAndMovesOnlyTheChosenCopy) {
    for (int chosen = 0; chosen < 4; ++chosen) {
        CutsceneWorld tw(chosen);
        // The tests that follow rest on the manager having taken over the stored choice, so a
        // wrong number ends the test here.
        ASSERT_EQ(GameManager::instance->activedogno, chosen);
        // Compared as a whole line, since a lone digit could also turn up inside another message.
        EXPECT_EQ(Lines(tw.console, std::to_string(chosen)), 1) << chosen;
        tw.cut().UpdateDogPos(&tw.Obj("There"));
        tw.cut().EnableGenericMovement();
        // The animation component has no index passed to it; it has to find the chosen copy by
        // itself and keep that copy's animator.
        CutSceneDogAnimations::instance->PlayDogAnimation();
        for (int i = 0; i < 4; ++i) {
            SceneObject& c = tw.Copy(i);
            glm::vec3 p = c.transform().position();
            if (i == chosen) {
                EXPECT_TRUE(c.activeSelf()) << chosen;
                EXPECT_FLOAT_EQ(p.x, -4) << chosen;
                EXPECT_FLOAT_EQ(p.z, 8) << chosen;
                EXPECT_TRUE(c.GetComponent<GenericTargetMovement>()->enabled());
                EXPECT_EQ(c.GetComponent<Animator>()->currentState(), "Attack");
                EXPECT_EQ(CutSceneDogAnimations::instance->animator(), c.GetComponent<Animator>());
            } else {
                EXPECT_FALSE(c.activeSelf()) << chosen << " " << i;
                // A hidden copy must still be at its own x = i, which shows that the move to There
                // touched just the chosen one.
                EXPECT_FLOAT_EQ(p.x, static_cast<float>(i)) << chosen << " " << i;
                EXPECT_FALSE(c.GetComponent<GenericTargetMovement>()->enabled());
            }
        }
        EXPECT_EQ(tw.console.Count("UpdatePosition"), 1);
    }
}

TEST(CutSceneDog, FirstRunPlacesTheCopyAtDogposOrLeavesIt) {
    {
        // Dogpos stands at x = 10, while copy 2 starts at x = 2. Without a Dogpos the copy keeps
        // its own place, and starting must still work.
        CutsceneWorld tw(2);
        EXPECT_FLOAT_EQ(tw.Copy(2).transform().position().x, 10);
    }
    CutsceneWorld tw(2, false);
    EXPECT_FLOAT_EQ(tw.Copy(2).transform().position().x, 2);
}

// The cat's mover is disabled in the scene, so the first check can't pass by its starting state.
TEST(CutSceneDog, TheCatsMoverSwitchesOnAndOff) {
    CutsceneWorld tw(0);
    auto& mover = tw.Get<GenericTargetMovement>("Cat");
    tw.cut().EnableGenericMovementOfCat();
    EXPECT_TRUE(mover.enabled());
    tw.cut().DisableGenericMovementOfCat();
    EXPECT_FALSE(mover.enabled());
}

TEST(CutSceneDog, ADogIndexWithoutACopyIsOneError) {
    CutsceneWorld tw(3);
    // The list is cut after the scene has started, when dog 3 was still there. Only indices 0 and
    // 1 remain, so both calls below miss the copy, yet together they may log just one error.
    tw.cut().dogs.resize(2);
    tw.cut().UpdateDogPos(&tw.Obj("There"));
    tw.cut().EnableAnimator();
    EXPECT_EQ(Errors(tw.console, "has no copy of dog 3"), 1);
}

}  // namespace
}  // namespace dog::test
