// Cutscene timelines: signals, activation ranges, ends, loops and stops.
#include <gtest/gtest.h>

#include "platform/engine/Cutscene.h"
#include "platform/engine/Media.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Collects "label@seconds" for each signal it receives.
class Cue : public Component {
  public:
    // Static, so tests can read it without finding the component. It outlives each world and has
    // to be cleared between tests.
    static inline std::vector<std::string> heard;
    Ref<SceneObject> toHide;
    void Hit(std::string label) {
        char at[32];
        // World time rounded to two decimals, so the first frame, 1/60 s, prints as 0.02.
        std::snprintf(at, sizeof at, "@%.2f", world().time().time());
        heard.push_back(label + at);
    }
    void Hide() {
        if (toHide) toHide->SetActive(false);
    }
    // Declaring the methods as ops is what lets a signal's bindings call them by name.
    static void Describe(TypeBuilder<Cue>& t) {
        t.Field("toHide", &Cue::toHide).Op("Hit", &Cue::Hit).Op("Hide", &Cue::Hide);
    }
};

void Register(TypeRegistry& r) {
    RegisterMedia(r);
    r.Register<Cue>("Cue");
}

// One signal as JSON, with a single binding that passes the label to the cue's Hit.
std::string Signal(double time, const std::string& label) {
    return R"({"time": )" + std::to_string(time) +
           R"(, "bindings": [{"target": "cue", "component": "Cue", "op": "Hit", "arg": ")" + label +
           R"("}]})";
}

class CutsceneTest : public ::testing::Test {
  protected:
    // The fixture is built anew for each test, so labels heard by an earlier one are dropped here.
    CutsceneTest() : tw(Register) { Cue::heard.clear(); }
    // A cutscene object "Intro" (inactive unless told) with the given extra fields,
    // a cue receiver and two actors, "Cat" (active) and "Dog" (inactive).
    void LoadIntro(const std::string& fields, bool active = false) {
        // The fields follow a comma inside the Cutscene's braces, so they must be non-empty JSON
        // pairs.
        tw.Load(R"({"objects": [
          {"id": "cue", "name": "Cue", "components": [{"type": "Cue"}]},
          {"id": "cat", "name": "Cat"}, {"id": "dog", "name": "Dog", "active": false},
          {"id": "intro", "name": "Intro", "active": )" +
                std::string(active ? "true" : "false") +
                R"(, "components": [{"type": "Cutscene", )" + fields + "}]}]}");
    }
    Cutscene& intro() { return tw.Get<Cutscene>("Intro"); }
    bool Active(const char* path) { return tw.Obj(path).activeSelf(); }
    TestWorld tw;
};

// The signals are listed out of order on purpose. They fire by time, and b and c, both at 2, keep
// the order in which they are listed.
TEST_F(CutsceneTest, SignalsFireOnceEachInTimeOrder) {
    LoadIntro(R"("duration": 3, "signals": [)" + Signal(2, "b") + ", " + Signal(0.5, "a") + ", " +
              Signal(2, "c") + ", " + Signal(0, "start") + "]");
    tw.StepSeconds(1);
    EXPECT_TRUE(Cue::heard.empty());  // nothing runs while the cutscene's object is inactive
    tw.Obj("Intro").SetActive(true);
    tw.StepSeconds(5);
    // The cutscene starts at world time 1. The signal at 0 fires on the first frame, 1 + 1/60 =
    // 1.02, and the others at 1 + 0.5 and 1 + 2.
    EXPECT_EQ(Cue::heard, (std::vector<std::string>{"start@1.02", "a@1.50", "b@3.00", "c@3.00"}));
    EXPECT_FALSE(intro().playing());
    // The timeline stops exactly at its duration, although 5 s were stepped.
    EXPECT_DOUBLE_EQ(intro().time(), 3.0);
}

TEST_F(CutsceneTest, ActivationRangesSwitchTargetsWhilePlaying) {
    LoadIntro(R"("duration": 4, "tracks": [{"target": {"ref": "dog"}, "start": 1, "end": 2},
                                          {"target": {"ref": "cat"}, "start": 0, "end": 4}])");
    tw.Obj("Intro").SetActive(true);
    EXPECT_TRUE(Active("Cat"));
    EXPECT_FALSE(Active("Dog"));
    // Brings the timeline to 1, the start of the dog's range, and the start itself counts as
    // inside.
    tw.StepSeconds(1);
    EXPECT_TRUE(Active("Dog"));
    tw.StepSeconds(0.5);
    tw.Obj("Dog").SetActive(false);  // the track puts it back next frame
    tw.Step();
    EXPECT_TRUE(Active("Dog"));
    // The timeline is now at 1 + 0.5 + 1/60 + 0.5, about 2.02, just past the range's end at 2.
    tw.StepSeconds(0.5);
    EXPECT_FALSE(Active("Dog"));
    tw.StepSeconds(3);
    // A range running to the very end leaves its target as the last frame showed it.
    EXPECT_FALSE(intro().playing());
    EXPECT_TRUE(Active("Cat"));
}

// The range outlasts the cutscene, so the dog is on when playback ends or is stopped. What happens
// then is up to "after" alone: LeaveAsIs keeps it on, Inactive and Active force a state, and
// Revert brings back the inactive state from before.
TEST_F(CutsceneTest, WhatTracksLeaveBehind) {
    struct Case {
        const char* after;
        bool stopEarly;
        bool dogActive;
    };
    // The dog starts inactive, is inside its range [0, 2) and the cutscene lasts 1 s.
    for (Case c : {Case{"LeaveAsIs", false, true}, Case{"Inactive", false, false},
                   Case{"Revert", false, false}, Case{"Revert", true, false},
                   Case{"Active", true, true}, Case{"LeaveAsIs", true, true}}) {
        SCOPED_TRACE(testing::Message() << c.after << (c.stopEarly ? " stopped" : " ended"));
        TestWorld w(Register);
        w.Load(R"({"objects": [{"id": "dog", "name": "Dog", "active": false},
          {"id": "c", "name": "C", "components": [{"type": "Cutscene", "duration": 1,
            "tracks": [{"target": {"ref": "dog"}, "start": 0, "end": 2, "after": ")" +
               std::string(c.after) + R"("}]}]}]})");
        // 0.5 s stops the 1 s cutscene halfway, and 2 s lets it end by itself.
        w.StepSeconds(c.stopEarly ? 0.5 : 2);
        if (c.stopEarly) w.Get<Cutscene>("C").Stop();
        EXPECT_EQ(w.Obj("Dog").activeSelf(), c.dogActive);
    }
}

TEST_F(CutsceneTest, DisablingStopsAndEnablingStartsOverFromZero) {
    LoadIntro(R"("duration": 3, "signals": [)" + Signal(0.5, "a") + ", " + Signal(1.5, "b") +
              R"(], "tracks": [{"target": {"ref": "dog"}, "start": 0, "end": 3}])");
    tw.Obj("Intro").SetActive(true);
    tw.StepSeconds(1);
    tw.Obj("Intro").SetActive(false);
    EXPECT_FALSE(intro().playing());
    tw.StepSeconds(2);
    EXPECT_EQ(Cue::heard, (std::vector<std::string>{"a@0.50"}));
    // The track gives no "after" setting, and the dog stays on as it does with LeaveAsIs.
    EXPECT_TRUE(Active("Dog"));  // left as it was
    tw.Obj("Intro").SetActive(true);
    tw.StepSeconds(0.5);
    // The second pass starts at world time 1 + 2 = 3, so "a" comes at 3.5. Had the timeline
    // resumed from 1 instead, "b" would have been heard.
    EXPECT_EQ(Cue::heard, (std::vector<std::string>{"a@0.50", "a@3.50"}));
}

TEST_F(CutsceneTest, LoopingFiresEachPass) {
    LoadIntro(R"("duration": 1, "loop": true, "signals": [)" + Signal(0.25, "tick") + "]", true);
    // Three full passes and 0.1 s of a fourth, whose tick would not come before 3.25.
    tw.StepSeconds(3.1);
    EXPECT_EQ(Cue::heard, (std::vector<std::string>{"tick@0.25", "tick@1.25", "tick@2.25"}));
    EXPECT_TRUE(intro().playing());
}

TEST_F(CutsceneTest, ManualPlayRunsToItsLastSignalThenFinishes) {
    LoadIntro(
        R"("playOnEnable": false, "signals": [)" + Signal(0.5, "a") +
            R"(], "onFinished": [{"target": "cue", "component": "Cue", "op": "Hit", "arg": "end"}])",
        true);
    tw.StepSeconds(1);
    EXPECT_TRUE(Cue::heard.empty());
    // Play is reached by name, as a scene binding would call it. The second before it shows that
    // nothing starts by itself with playOnEnable off.
    EXPECT_TRUE(tw.world.CallOp(intro(), "Play"));
    tw.StepSeconds(2);
    // No duration: the timeline lasts to its last signal.
    EXPECT_EQ(Cue::heard, (std::vector<std::string>{"a@1.50", "end@1.50"}));
}

TEST_F(CutsceneTest, TimeScaleZeroHoldsTheTimeline) {
    LoadIntro(R"("duration": 2, "signals": [)" + Signal(1, "a") + "]", true);
    tw.StepSeconds(0.5);
    // The timeline follows scaled time, so the 3 s stepped below move it by nothing and the signal
    // at 1 is never reached.
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(3);
    EXPECT_TRUE(Cue::heard.empty());
    EXPECT_NEAR(intro().time(), 0.5, 1e-6);
}

// Both signals are due in the same frame. The first hides the cutscene's own object in its second
// binding, and that must keep "b" from firing even though its time has come.
TEST_F(CutsceneTest, ASignalThatSwitchesTheCutsceneOffEndsItsPass) {
    tw.Load(R"({"objects": [
      {"id": "cue", "name": "Cue", "components": [{"type": "Cue", "toHide": {"ref": "intro"}}]},
      {"id": "intro", "name": "Intro", "components": [{"type": "Cutscene", "duration": 2, "signals": [
        {"time": 1, "bindings": [{"target": "cue", "component": "Cue", "op": "Hit", "arg": "a"},
                                 {"target": "cue", "component": "Cue", "op": "Hide"}]},
        {"time": 1, "bindings": [{"target": "cue", "component": "Cue", "op": "Hit", "arg": "b"}]}]}]}]})");
    tw.StepSeconds(2);
    EXPECT_EQ(Cue::heard, (std::vector<std::string>{"a@1.00"}));
    EXPECT_FALSE(intro().playing());
}

}  // namespace
}  // namespace dog::test
