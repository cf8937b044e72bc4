// Race mode: the countdown, sprint and jump on small scenes, the finish
// decided at the line, and both shipped courses raced start to finish.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <tuple>

#include "activities/GenericTargetMovement.h"
#include "activities/RaceFinishPoint.h"
#include "activities/RaceFinishPointTwo.h"
#include "activities/Three_Two_One_Go.h"
#include "level/GUIManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/touch/TouchControls.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// The object comes in by value, so the caller's JSON keeps its own tag and the tagged copy is
// returned.
json Tagged(json o, const std::string& tag) {
    o["tag"] = tag;
    return o;
}

// A racer at `pos` running along +z to its waypoint at z = 30 (the second object).
json Racer(const std::string& id, const std::string& tag, glm::vec3 pos, float speed,
           const std::string& idle = "Idled") {
    // The idle name is a parameter because the second rival idles in "Idle" and the others in
    // "Idled". "Jump High" is the one state here that does not loop.
    json states = json::array({{{"name", idle}, {"length", 1}, {"loop", true}},
                               {{"name", "Run"}, {"length", 0.5}, {"loop", true}},
                               {{"name", "Jump High"}, {"length", 0.7}}});
    // The waypoint shares the racer's x, so the run is straight along z. At z = 30 it lies 20 m
    // behind the finish line of the Finish scenes, so a racer that nobody halts runs right through
    // the line.
    json end = Obj(id + "End", {pos.x, 0, 30});
    json racer = Tagged(
        Obj(id, pos,
            {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
             {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.2}, {"direction", 2}},
             {{"type", "Animator"}, {"defaultState", idle}, {"states", states}},
             {{"type", "GenericTargetMovement"},
              {"enabled", false},
              {"moveSpeed", speed},
              {"targets", json::array({Ref_(id + "End")})}}}),
        tag);
    // Order matters: the loaders take element 0 as the racer when they need its id, and add both
    // elements to the scene as separate top-level objects.
    return json::array({racer, end});
}

// With playOnAwake off, the source is silent on load, so a play count comes from the component
// under test and not from the scene starting up.
json Source(const std::string& id, const std::string& clip) {
    return Obj(id, {}, {{{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}}});
}

// ---------------------------------------------------------------- finish --

class Finish : public ::testing::Test {
  protected:
    TestWorld tw;

    // A finish line 10 m ahead of the racers, given as (id, tag, x, speed, idle state).
    void Load(const std::string& type, json racers) {
        // The trigger is 1 m deep around z = 10, so its near face is at z = 9.5. A racer's capsule
        // is 1.2 m long along z and its nose is 0.6 m ahead of its position. Contact therefore
        // comes after 8.9 m of travel, and the arrival times in the tests below follow from that
        // distance.
        json objects = {Obj("Line", {0, 0, 10},
                            {BoxTrigger({12, 2, 1}),
                             {{"type", type},
                              {"FinishCutscene", Ref_("Cut")},
                              {"controls", Ref_("Ctl")},
                              {"FailPnl", Ref_("Fail")},
                              {"lvlfailsound", Ref_("FailSnd", "AudioSource")},
                              {"humpingsound", Ref_("WinSnd", "AudioSource")}}}),
                        Obj("Cut", {}, json::array(), false),
                        Obj("Ctl"),
                        Obj("Fail", {}, json::array(), false),
                        Source("FailSnd", "level_failed"),
                        Source("WinSnd", "dog_hump"),
                        Obj("Bystander", {0, 0, 10},
                            {{{"type", "Rigidbody"}, {"isKinematic", true}},
                             {{"type", "SphereCollider"}, {"radius", 0.3}}})};
        // Each pair is flattened into the scene in the order given, so a test can choose which
        // racer is created first.
        for (auto& pair : racers)
            for (auto& o : pair) objects.push_back(o);
        tw.Load(json{{"objects", objects}}.dump());
        // Racers load with their movement disabled and are all switched on here, before the first
        // step. They start level in time without a countdown.
        for (auto& pair : racers)
            tw.Get<GenericTargetMovement>(pair[0]["id"].get<std::string>()).SetEnabled(true);
    }
    // Steps until the line has an outcome; false after `limit` seconds without one.
    template <class Line>
    bool StepUntilFinished(double limit = 5) {
        // The outcome is checked before each step, so the call returns in the frame the line
        // finished and the world time can be read as the arrival time.
        for (double t = 0; t < limit; t += TestWorld::kFrame) {
            if (tw.Get<Line>("Line").finished()) return true;
            tw.Step();
        }
        return false;
    }
    bool Moving(const char* id) { return tw.Get<GenericTargetMovement>(id).enabled(); }
    std::string State(const char* id) { return tw.Get<Animator>(id).currentState(); }
    // The count adds up over scene loads in the same world until ClearPlays() is called.
    int Plays(const char* clip) { return tw.world.System<AudioSystem>().PlayCount(clip); }
};

TEST_F(Finish, PlayerFirstHaltsTheRivalAndShowsTheCutsceneNotTheFailPanel) {
    Load("RaceFinishPoint", {Racer("P", "RaceDogPlayer", {-1, 0, 0}, 6.5f),
                             Racer("R", "RaceDogRival", {1, 0, 0}, 5.8f)});
    // The player needs 8.9 / 6.5 = 1.37 s and the rival 8.9 / 5.8 = 1.53 s. By 1.6 s a rival that
    // was not halted would have reached the line too, so this moment shows that the player's
    // arrival stopped it.
    tw.StepSeconds(1.6);
    EXPECT_TRUE(tw.Get<RaceFinishPoint>("Line").finished());
    EXPECT_FALSE(Moving("P"));
    EXPECT_FALSE(Moving("R"));
    EXPECT_EQ(State("P"), "Idled");
    EXPECT_EQ(State("R"), "Idled");
    EXPECT_FALSE(tw.Obj("Ctl").activeInHierarchy());
    EXPECT_EQ(Plays("dog_hump"), 1);
    tw.StepSeconds(1.2);
    EXPECT_TRUE(tw.Obj("Cut").activeInHierarchy());
    // The long wait would catch a fail panel or fail sound that was scheduled anyway and came
    // late.
    tw.StepSeconds(10);
    EXPECT_FALSE(tw.Obj("Fail").activeInHierarchy());
    EXPECT_EQ(Plays("level_failed"), 0);
}

// Both reach the line in the same physics step: one outcome, and it is the player's.
TEST_F(Finish, ADeadHeatGoesToThePlayerWithOneOutcome) {
    for (const char* type : {"RaceFinishPoint", "RaceFinishPointTwo"}) {
        SCOPED_TRACE(type);
        // The rival is listed first on purpose: the player has to win the tie even when the rival
        // comes earlier in the scene. At equal speed both touch the line after 8.9 / 6 = 1.48 s.
        Load(type, {Racer("R", "RaceDogRival", {1, 0, 0}, 6),
                    Racer("P", "RaceDogPlayer", {-1, 0, 0}, 6)});
        tw.StepSeconds(12);
        EXPECT_TRUE(tw.Obj("Cut").activeInHierarchy());
        EXPECT_FALSE(tw.Obj("Fail").activeInHierarchy());
        EXPECT_EQ(Plays("dog_hump"), 1);
        EXPECT_EQ(Plays("level_failed"), 0);
        EXPECT_EQ(tw.console.Count("TakarRival"), 0);
        // Both line types run in one world, so the plays of the first pass must be cleared or the
        // second pass would count two "dog_hump" plays.
        tw.world.System<AudioSystem>().ClearPlays();
    }
}

TEST_F(Finish, ARivalFirstShowsTheFailPanelAfterPointEightSeconds) {
    Load("RaceFinishPoint",
         {Racer("P", "RaceDogPlayer", {-1, 0, 0}, 5), Racer("R", "RaceDogRival", {1, 0, 0}, 5.8f)});
    ASSERT_TRUE(StepUntilFinished<RaceFinishPoint>());
    // 8.9 m at 5.8 m/s is 1.53 s. The tolerance is three frames at 60 fps, for the step in which
    // the contact is noticed.
    EXPECT_NEAR(tw.world.time().time(), 8.9 / 5.8, 0.05) << "the rival's nose at the line";
    EXPECT_FALSE(Moving("P"));
    EXPECT_EQ(Plays("level_failed"), 1);
    // 0.75 s and then 0.1 s more put the two checks on either side of the 0.8 s delay.
    tw.StepSeconds(0.75);
    EXPECT_FALSE(tw.Obj("Fail").activeInHierarchy());
    tw.StepSeconds(0.1);
    EXPECT_TRUE(tw.Obj("Fail").activeInHierarchy());
    tw.StepSeconds(10);
    EXPECT_FALSE(tw.Obj("Cut").activeInHierarchy()) << "never the finish cutscene";
    EXPECT_EQ(Plays("dog_hump"), 0);
}

// The second rival has its own idle state and no fail sound.
TEST_F(Finish, TheSecondRivalWinningPlaysNoFailSound) {
    Load("RaceFinishPointTwo",
         {Racer("P", "RaceDogPlayer", {-2, 0, 0}, 5), Racer("R", "RaceDogRival", {0, 0, 0}, 5.2f),
          Racer("R2", "RaceDogRivalTwo", {2, 0, 0}, 6, "Idle")});
    // Arrival times are 1.48 s for R2, 1.71 s for R and 1.78 s for P. At 2 s all three would have
    // crossed if left alone, so the checks on R and P show that R2's win halted them.
    tw.StepSeconds(2);
    EXPECT_EQ(tw.console.Count("TakarRivalTwo"), 1);
    EXPECT_EQ(State("R2"), "Idle");
    EXPECT_EQ(State("R"), "Idled");
    EXPECT_EQ(State("P"), "Idled");
    EXPECT_FALSE(Moving("R"));
    EXPECT_EQ(Plays("level_failed"), 0);
    tw.StepSeconds(1);
    EXPECT_TRUE(tw.Obj("Fail").activeInHierarchy());
}

// The one-rival line halts no second rival; reaching it afterwards changes nothing.
TEST_F(Finish, LaterArrivalsAndOtherBodiesChangeNothing) {
    Load("RaceFinishPoint",
         {Racer("P", "RaceDogPlayer", {-2, 0, 0}, 6.5f), Racer("R", "RaceDogRival", {0, 0, 0}, 5),
          Racer("R2", "RaceDogRivalTwo", {2, 0, 0}, 5, "Idle")});
    // The player is at z = 6.5 now, still short of contact, while the bystander has been standing
    // inside the trigger since the start.
    tw.StepSeconds(1.0);
    EXPECT_FALSE(tw.Get<RaceFinishPoint>("Line").finished())
        << "the bystander in the line is no racer";
    // At 2 s the player has won (1.37 s) and R2 has already touched the line (1.78 s), yet it
    // keeps moving.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(tw.Get<RaceFinishPoint>("Line").finished());
    EXPECT_TRUE(Moving("R2"));
    tw.StepSeconds(3);
    // After 5 s at 5 m/s R2 is near z = 25, well past the trigger's far face at 10.5.
    EXPECT_GT(tw.Obj("R2").transform().position().z, 11) << "it ran through";
    tw.StepSeconds(3);
    EXPECT_FALSE(tw.Obj("Fail").activeInHierarchy());
    EXPECT_EQ(Plays("level_failed"), 0);
    EXPECT_EQ(Plays("dog_hump"), 1);
}

// ------------------------------------------------------------- countdown --

class Countdown : public ::testing::Test {
  protected:
    TestWorld tw;

    // The HUD starts hidden, so the countdown waits until ShowHud(true). Racers start at z = -40,
    // 70 m from their waypoints. Even the rival at 5.8 m/s needs 12 s for that, so no racer runs
    // out of path while a test is still measuring.
    void Load(bool withRivalTwo) {
        json hud =
            Obj("Hud", {},
                {{{"type", "Three_Two_One_Go"},
                  {"three", Ref_("Three")},
                  {"two", Ref_("Two")},
                  {"one", Ref_("One")},
                  {"go", Ref_("Go")},
                  {"controlsactive", Ref_("Controls")},
                  {"sprintbtn", Ref_("Sprint")},
                  {"barksoundjump", Ref_("Bark", "AudioSource")}}},
                false,
                {Obj("Three", {}, json::array(), false), Obj("Two", {}, json::array(), false),
                 Obj("One", {}, json::array(), false), Obj("Go", {}, json::array(), false),
                 Obj("Controls", {}, json::array(), false,
                     {Obj("Sprint", {},
                          {{{"type", "Animator"},
                            {"states", json::array({{{"name", "SprintBtnIdle"}},
                                                    {{"name", "SprintBtnAnimScale"}},
                                                    {{"name", "SprintBtnAnimScaleReverse"}}})}}})}),
                 Source("Bark", "dog_bark")});
        json objects = {hud};
        json racers = {Racer("P", "RaceDogPlayer", {-1, 0, -40}, 5),
                       Racer("R", "RaceDogRival", {1, 0, -40}, 5.8f)};
        if (withRivalTwo)
            racers.push_back(Racer("R2", "RaceDogRivalTwo", {3, 0, -40}, 5.7f, "Idle"));
        for (auto& pair : racers)
            for (auto& o : pair) objects.push_back(o);
        tw.Load(json{{"objects", objects}}.dump());
    }
    void ShowHud(bool on) {
        tw.Obj("Hud").SetActive(on);
        // Only the first showing sets the zero point. Later hiding does not shift it, so StepTo()
        // fits a countdown that runs without a break.
        if (on && shownAt_ < 0) shownAt_ = tw.world.time().time();
    }
    // Steps to `s` seconds after the HUD first showed.
    void StepTo(double s) { tw.StepSeconds(shownAt_ + s - tw.world.time().time()); }
    double shownAt_ = -1;
    // Checks the whole parent chain: a label that is switched on under a hidden HUD does not count
    // as shown.
    bool Shown(const std::string& name) { return tw.Obj(Path(name)).activeInHierarchy(); }
    static std::string Path(const std::string& name) {
        return name == "Controls" ? "Hud/Controls"
               : name == "Sprint" ? "Hud/Controls/Sprint"
                                  : "Hud/" + name;
    }
    bool Moving(const char* id) { return tw.Get<GenericTargetMovement>(id).enabled(); }
    GenericTargetMovement& Player() { return tw.Get<GenericTargetMovement>("P"); }
    Three_Two_One_Go& Go() { return tw.Get<Three_Two_One_Go>("Hud"); }
};

TEST_F(Countdown, ThreeTwoOneGoThenEveryRacerInOneFrame) {
    Load(true);
    ShowHud(true);
    struct Mark {
        double at;  // s after the HUD showed
        const char* shown;
    };
    // The marks are 1.8 s apart, each shortly after its label is due. The first element names Mark
    // because the list's type is deduced from it; the others can then be bare braces.
    for (Mark m : {Mark{1.25, "Three"}, {3.05, "Two"}, {4.85, "One"}, {6.65, "Go"}}) {
        StepTo(m.at);
        // All four labels are checked at every mark, so a label that stays up beside the next one
        // fails as well.
        for (const char* label : {"Three", "Two", "One", "Go"})
            EXPECT_EQ(Shown(label), std::string(label) == m.shown) << label << " at " << m.at;
        EXPECT_FALSE(Moving("P"));
    }
    // The start falls between 7.05 s and six frames (0.1 s) later. Other tests step 7.2 s to be
    // just past it.
    StepTo(7.05);
    EXPECT_FALSE(Moving("R"));
    tw.Step(6);
    EXPECT_TRUE(Moving("P"));
    EXPECT_TRUE(Moving("R"));
    EXPECT_TRUE(Moving("R2"));
    EXPECT_EQ(tw.Get<Animator>("R2").currentState(), "Run");
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_TRUE(Shown("Go"));
    tw.StepSeconds(1.8);
    EXPECT_FALSE(Shown("Go"));
    EXPECT_EQ(Go().step(), 6);
}

TEST_F(Countdown, AFirstRaceWithoutASecondRivalStillStartsAndLogsNoError) {
    Load(false);
    ShowHud(true);
    tw.StepSeconds(7.2);
    EXPECT_TRUE(Moving("P"));
    EXPECT_TRUE(Moving("R"));
    // The missing second rival must not leave a message naming its tag.
    EXPECT_EQ(tw.console.Count("RaceDogRivalTwo"), 0);
    tw.StepSeconds(2);
    EXPECT_FALSE(Shown("Go")) << "the last step ran";
}

// Hiding the HUD (pause, instruction) holds the countdown; it goes on from there.
TEST_F(Countdown, AHiddenHudHoldsTheCountdownWhereItWas) {
    Load(false);
    ShowHud(true);
    tw.StepSeconds(2);  // "three" up, 1.0 s left before "two"
    ShowHud(false);
    tw.StepSeconds(5);
    ShowHud(true);
    // Only visible time counts: 2 + 0.95 = 2.95 s is still "three", and 0.1 s more passes the
    // change at 3.0 s.
    tw.StepSeconds(0.95);
    EXPECT_TRUE(Shown("Three"));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(Shown("Two"));
    ShowHud(false);
    ShowHud(true);  // hidden and shown within one frame
    // The countdown has now run 3.05 + 4.0 = 7.05 s, just before the start. A restart or a skipped
    // step caused by the quick hide and show would move the start out of the next 0.1 s.
    tw.StepSeconds(4.0);
    EXPECT_FALSE(Moving("P"));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(Moving("P"));
}

TEST_F(Countdown, SprintHeldIsSixPointFiveAndEveryReleaseFivePointTwo) {
    Load(false);
    ShowHud(true);
    auto& touch = tw.world.System<TouchControls>();
    // The button is held from before the controls exist on screen. It must do nothing at first,
    // then take effect without a new press once they show.
    touch.SetButton("Sprint", true);
    tw.StepSeconds(1);
    EXPECT_EQ(tw.console.Count("btnpressed"), 0) << "no sprint before the controls show";
    tw.StepSeconds(6.2);
    EXPECT_EQ(Player().moveSpeed, 6.5f);
    EXPECT_EQ(tw.Get<Animator>(Path("Sprint")).currentState(), "SprintBtnAnimScale");
    glm::vec3 before = tw.Obj("P").transform().position();
    tw.StepSeconds(1);
    // The tolerance is a little more than one frame's travel at 6.5 m/s, which is 0.108 m.
    EXPECT_NEAR(tw.Obj("P").transform().position().z - before.z, 6.5f, 0.12f);
    touch.SetButton("Sprint", false);
    tw.Step(2);
    // Release sets 5.2, not the 5 the player was loaded with.
    EXPECT_EQ(Player().moveSpeed, 5.2f);
    EXPECT_EQ(tw.Get<Animator>(Path("Sprint")).currentState(), "SprintBtnAnimScaleReverse");
    EXPECT_EQ(tw.console.Count("btnreleased"), 1);
    // A release while the HUD is hidden (the pause) still counts once it shows again.
    touch.SetButton("Sprint", true);
    tw.Step(2);
    ShowHud(false);
    touch.SetButton("Sprint", false);
    tw.Step(2);
    // The release goes unnoticed while the HUD is hidden, so the sprint speed stays until it shows
    // again.
    EXPECT_EQ(Player().moveSpeed, 6.5f);
    ShowHud(true);
    tw.Step(2);
    EXPECT_EQ(Player().moveSpeed, 5.2f);
}

TEST_F(Countdown, EveryJumpBarksAndReplaysTheJumpOnTheSamePath) {
    Load(false);
    ShowHud(true);
    tw.StepSeconds(7.2);
    auto& anim = tw.Get<Animator>("P");
    glm::vec3 last = tw.Obj("P").transform().position();
    for (int i = 1; i <= 3; ++i) {
        Go().jumpbtnRace();
        EXPECT_EQ(anim.currentState(), "Jump High");
        EXPECT_EQ(anim.stateTime(), 0) << "from its start, press " << i;
        // 0.2 s is shorter than the 0.7 s jump, so the second and third presses interrupt a jump
        // still playing. At 5 m/s it also gives the 1.0 m expected below.
        tw.StepSeconds(0.2);
        glm::vec3 now = tw.Obj("P").transform().position();
        EXPECT_NEAR(now.z - last.z, 1.0f, 0.05f) << "same speed, press " << i;
        EXPECT_EQ(now.x, last.x);
        last = now;
    }
    EXPECT_EQ(tw.world.System<AudioSystem>().PlayCount("dog_bark"), 3);
    // Jumping leaves the loaded speed alone; 5.2 would mean that a sprint release had been
    // applied.
    EXPECT_EQ(Player().moveSpeed, 5.0f);
}

// ------------------------------------------------------ shipped courses --

class ShippedRace : public ::testing::Test, protected ShippedScenes, protected TestWorld {
  protected:
    // The scene library must be set before Race() loads a scene by name. Within this fixture Obj()
    // is the TestWorld lookup by path, not the JSON builder used for the small scenes.
    ShippedRace() { world.SetScenes(&lib); }

    struct Result {
        bool won = false;
        double seconds = 0;  // from the start to the line
    };

    // Races the stored race; `sprintShare` of every 10 s with sprint held.
    Result Race(int raceMode, double sprintShare) {
        // The stored keys choose the race, so they are written before the scene loads.
        // CurrentLevel is 12 for both races; RaceMode tells them apart.
        store.SetInt("Tutorial", 1);
        store.SetInt("RaceMode", raceMode);
        store.SetInt("CurrentLevel", 12);
        EXPECT_TRUE(world.LoadSceneNow("MainScene"));
        Step();
        StepSeconds(8.3);
        GUIManager::instance->StartOk();
        // This carries the countdown just past its start. If the controls were not up by then, the
        // loop below would end at once with a time of 0.
        StepSeconds(7.15);
        const std::string level = raceMode == 1 ? "Levels/Level12" : "Levels/Level13";
        SceneObject& controls = Obj("HUD/RaceModeCanvas/Controls");
        auto& touch = world.System<TouchControls>();
        double t = 0;
        // The finish hides the controls, which makes them the end signal for a win and a loss
        // alike. The 120 s limit keeps a race without an outcome from looping forever.
        while (controls.activeInHierarchy() && t < 120) {
            // With a share of 0.8 the button is down for the first 8 s of each 10 s. A share of
            // 1.0 holds it throughout, and 0.0 leaves it up.
            touch.SetButton("Sprint", std::fmod(t, 10.0) < sprintShare * 10.0);
            Step();
            t += kFrame;
        }
        touch.SetButton("Sprint", false);
        StepSeconds(7);
        Result r;
        r.seconds = t;
        // Either object counts as a win, since the congratulation panel may have taken over from
        // the cutscene after these 7 s.
        r.won = Obj(level + "/Course/FinishCutscene").activeInHierarchy() ||
                Obj("HUD/Congratulationpanel").activeInHierarchy();
        // Exactly one of win and fail panel must show: both together, or neither, is a failure.
        EXPECT_NE(r.won, Obj("HUD/RaceModeCanvas/FailedPanel").activeInHierarchy());
        return r;
    }
};

// The courses' length and the rivals' pace: sprinting most of the way wins,
// idling loses, and every race lasts between 30 and 90 seconds.
struct Case {
    double sprintShare;
    bool wins;
};

class ShippedRaceTable : public ShippedRace,
                         public ::testing::WithParamInterface<std::tuple<int, Case>> {};

TEST_P(ShippedRaceTable, SprintWellToWinAndEveryRaceLastsThirtyToNinetySeconds) {
    auto [raceMode, c] = GetParam();
    Result r = Race(raceMode, c.sprintShare);
    EXPECT_EQ(r.won, c.wins);
    EXPECT_GE(r.seconds, 30);
    EXPECT_LE(r.seconds, 90);
}

// Race 1: rival at 5.8 m/s over 288 m. Race 2: rivals at 5.9 and 5.75 m/s.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Case>>& info) {
    // Test names may hold only letters and digits here, so the share becomes a whole percentage:
    // {0.8, true} gives "Sprint80PercentWins". The cast cuts off fractions, and names within one
    // suite must stay different.
    const Case& c = std::get<1>(info.param);
    return "Sprint" + std::to_string(static_cast<int>(c.sprintShare * 100)) + "Percent" +
           (c.wins ? "Wins" : "Loses");
}

INSTANTIATE_TEST_SUITE_P(FirstRace, ShippedRaceTable,
                         ::testing::Combine(::testing::Values(1),
                                            ::testing::Values(Case{1.0, true}, Case{0.8, true},
                                                              Case{0.2, false}, Case{0.0, false})),
                         CaseName);
// A share of 0.4 averages 5.72 m/s, just below both rivals, so this case sits close to the limit
// and reacts to small speed changes.
INSTANTIATE_TEST_SUITE_P(SecondRace, ShippedRaceTable,
                         ::testing::Combine(::testing::Values(2),
                                            ::testing::Values(Case{1.0, true}, Case{0.8, true},
                                                              Case{0.4, false}, Case{0.0, false})),
                         CaseName);

TEST_F(ShippedRace, WinningTheSecondRaceStoresRaceModeThreeBeforeTheSuccessPanel) {
    Result r = Race(2, 1.0);
    ASSERT_TRUE(r.won);
    // Race() returns 7 s after the line, and the new mode and the coins must already be stored by
    // then.
    EXPECT_EQ(store.GetInt("RaceMode"), 3);
    EXPECT_EQ(store.GetInt("TotalScore"), 200);
    StepSeconds(9.1);
    EXPECT_TRUE(Obj("HUD/SuccessPanel").activeInHierarchy());
    // The panel comes up before its Continue button does.
    EXPECT_FALSE(Obj("HUD/SuccessPanel/Continue").activeInHierarchy());
}

}  // namespace
}  // namespace dog
