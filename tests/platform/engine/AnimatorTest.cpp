// Animator states, events, parameters and transitions; legacy clips.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/Media.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Receives animation events; keeps "Op@seconds" for each one.
class EventLog : public Component {
  public:
    std::vector<std::string> got;
    std::string next;  // state to play from Done, as a looping animation list does
    void Start() { Note("Start"); }
    void Mid() { Note("Mid"); }
    // Switches state from inside the event being delivered, so the animator must cope with Play
    // being called while it is still advancing. With next empty the state simply runs out.
    void Done() {
        Note("Done");
        if (!next.empty()) GetComponent<Animator>()->Play(next);
    }
    void Say(std::string s) { Note("Say:" + s); }
    int Count(std::string_view op) const {
        int n = 0;
        for (auto& g : got) n += g.starts_with(std::string(op) + "@");
        return n;
    }
    // The animator's events name operations as text, so a handler must be listed here to be
    // reached. The next field is registered so that a scene's JSON can set it.
    static void Describe(TypeBuilder<EventLog>& t) {
        t.Field("next", &EventLog::next)
            .Op("Start", &EventLog::Start)
            .Op("Mid", &EventLog::Mid)
            .Op("Done", &EventLog::Done)
            .Op("Say", &EventLog::Say);
    }

  private:
    // Stamps entries with the world's scaled time, to two decimals. An event at 0 that fires on
    // the first step therefore reads 0.02, not 0.00.
    void Note(const std::string& what) {
        char at[32];
        std::snprintf(at, sizeof at, "@%.2f", world().time().time());
        got.push_back(what + at);
    }
};

// Every TestWorld in this file is built with this, as the scenes name both the media components
// and the local EventLog by type.
void Register(TypeRegistry& r) {
    RegisterMedia(r);
    r.Register<EventLog>("EventLog");
}

// Subclass of the plain gtest fixture that holds its world as a member, so tests can also build
// further worlds of their own for tables of cases.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() : tw(Register) {}
    // One dog with an animator (the given component JSON) and an event log.
    void LoadDog(const std::string& animatorJson,
                 const std::string& logJson = R"({"type": "EventLog"})") {
        // The log sits on the same object as the animator, which is where the events are sent and
        // where Done looks for the Animator.
        tw.Load(R"({"objects": [{"id": "dog", "name": "Dog2", "components": [)" + animatorJson +
                ", " + logJson + "]}]}");
    }
    Animator& anim() { return tw.Get<Animator>("Dog2"); }
    EventLog& log() { return tw.Get<EventLog>("Dog2"); }
    TestWorld tw;
};

// The default is the second state, so it cannot be picked by position, and the events are listed
// out of time order: they must fire by time, not by place in the list.
const char* kRunLoop = R"({"type": "Animator", "defaultState": "Run", "states": [
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Run", "length": 1, "loop": true,
     "events": [{"time": 0.5, "op": "Mid"}, {"time": 0, "op": "Start"}, {"time": 1, "op": "Say", "arg": "lap"}]}]})";

TEST_F(AnimatorTest, EventsArriveAsMessagesAtTheirTimesOnEveryLoop) {
    LoadDog(kRunLoop);
    EXPECT_EQ(anim().currentState(), "Run");
    // The event at 0 fires on the first step after the load, and the one at exactly 0.5 is
    // included in the step that reaches it.
    tw.StepSeconds(0.5);
    EXPECT_EQ(log().got, (std::vector<std::string>{"Start@0.02", "Mid@0.50"}));
    tw.StepSeconds(2.0);
    // Events at 1 (end of a pass) and 0 (start of the next) both fire at each wrap.
    EXPECT_EQ(log().got,
              (std::vector<std::string>{"Start@0.02", "Mid@0.50", "Say:lap@1.00", "Start@1.00",
                                        "Mid@1.50", "Say:lap@2.00", "Start@2.00", "Mid@2.50"}));
    // Counts whole passes as well as the fraction: 2.5 s of a 1 s loop gives 2.5, not 0.5.
    EXPECT_NEAR(anim().normalizedTime(), 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, TimeScaleZeroAndADisabledAnimatorHoldTheState) {
    LoadDog(kRunLoop);
    // Stops at 0.25, before Mid at 0.5, so any progress during the held 3 seconds would show up as
    // a Mid event.
    tw.StepSeconds(0.25);
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(3);
    EXPECT_EQ(log().Count("Mid"), 0);
    EXPECT_NEAR(anim().normalizedTime(), 0.25f, 1e-4f);

    // The clock runs again before the animator is switched off, so the second hold can come only
    // from the disabling.
    tw.world.time().SetTimeScale(1);
    anim().SetEnabled(false);
    tw.StepSeconds(3);
    EXPECT_EQ(log().Count("Mid"), 0);
    EXPECT_NEAR(anim().normalizedTime(), 0.25f, 1e-4f);
}

// Both speeds multiply. In 2.5 s, 1 x 1 makes 2.5 passes and meets Mid at 0.5, 1.5 and 2.5, so 3;
// 2 x 1 makes 5 passes, so 5; 1 x 0.5 makes 1.25 passes, so 1. Zero and negative speeds give no
// events.
TEST_F(AnimatorTest, SpeedsScaleTheClock) {
    struct Case {
        float animatorSpeed, stateSpeed;
        int mids;  // Mid events (at 0.5 of each pass) in 2.5 s
    };
    for (Case c : {Case{1, 1, 3}, Case{2, 1, 5}, Case{1, 0.5f, 1}, Case{0, 1, 0}, Case{-1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.animatorSpeed << " x " << c.stateSpeed);
        // A world per case, so neither clock nor log carries over from one row to the next.
        TestWorld w(Register);
        w.Load(R"({"objects": [{"id": "d", "name": "D", "components": [{"type": "EventLog"},
            {"type": "Animator", "speed": )" +
               std::to_string(c.animatorSpeed) + R"(, "states": [
              {"name": "Run", "length": 1, "loop": true, "speed": )" +
               std::to_string(c.stateSpeed) + R"(,
               "events": [{"time": 0.5, "op": "Mid"}]}]}]}]})");
        w.StepSeconds(2.5);
        EXPECT_EQ(w.Get<EventLog>("D").Count("Mid"), c.mids);
    }
}

// Walk does not loop, and its Done event at its very end makes the log play Sit, the value of its
// next field.
TEST_F(AnimatorTest, OneShotStateEndsAndAnEventHandlerCanMoveOn) {
    LoadDog(R"({"type": "Animator", "states": [
        {"name": "Walk", "length": 0.5, "events": [{"time": 0.5, "op": "Done"}, {"time": 0.6, "op": "Mid"}]},
        {"name": "Sit", "length": 1, "events": [{"time": 0, "op": "Start"}]}]})",
            R"({"type": "EventLog", "next": "Sit"})");
    EXPECT_EQ(anim().currentState(), "Walk");  // the first state when no default is named
    // Done is due exactly at the state's length and still fires, so a one-shot state can chain to
    // the next from its last moment.
    tw.StepSeconds(0.5);
    EXPECT_EQ(anim().currentState(), "Sit");
    tw.StepSeconds(2);
    // The event past the state's length never fires; Sit's start fires once, after the switch.
    EXPECT_EQ(log().got, (std::vector<std::string>{"Done@0.50", "Start@0.52"}));
    // Sit has had 2 s of a 1 s length. Without a loop its normalized time stops at 1 instead of
    // counting on to 2.
    EXPECT_FLOAT_EQ(anim().normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, MissingStateIsLoggedOnceAndTheCurrentKeepsPlaying) {
    LoadDog(kRunLoop);
    tw.StepSeconds(0.25);
    anim().Play("Jump");
    // The repeat must not log again, so a missing state asked for over and over does not flood the
    // console.
    anim().Play("Jump");
    EXPECT_EQ(tw.console.Count(
                  "scene Test: object 'Dog2' has no animator state 'Jump'; it keeps playing 'Run'"),
              1);
    EXPECT_EQ(anim().currentState(), "Run");
    // Asking for the state already playing does not rewind it.
    anim().Play("Run");
    EXPECT_NEAR(anim().normalizedTime(), 0.25f, 1e-4f);
    anim().Play("Idle");
    EXPECT_TRUE(anim().IsPlaying("Idle"));
    // No step has run since Play, so a newly entered state stands at exactly zero.
    EXPECT_EQ(anim().stateTime(), 0.0);
}

// Switching on starts from a clean slate: state, time and parameters are all reset, unless Play
// was called while the animator was off.
TEST_F(AnimatorTest, EnablingAgainRestartsTheDefaultState) {
    LoadDog(kRunLoop);
    anim().Play("Idle");
    anim().SetBool("moving", true);
    tw.StepSeconds(0.5);
    // Off and on with no step in between is enough to cause the reset.
    anim().SetEnabled(false);
    anim().SetEnabled(true);
    EXPECT_EQ(anim().currentState(), "Run");
    EXPECT_EQ(anim().stateTime(), 0.0);
    EXPECT_FALSE(anim().GetBool("moving"));

    // A state asked for while switched off is the one that plays on enable.
    anim().SetEnabled(false);
    anim().Play("Idle");
    anim().SetEnabled(true);
    EXPECT_EQ(anim().currentState(), "Idle");
}

// The last transition has no "from" and so applies in any state. Jump leaves at exit time 1, the
// end of its 0.5 s, with a 0.2 s fade into Idle. No transition starts from Run, which the trigger
// test relies on.
const char* kJumper = R"({"type": "Animator", "defaultState": "Idle", "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Jump", "length": 0.5},
    {"name": "Run", "length": 1, "loop": true}],
  "transitions": [
    {"from": "Idle", "to": "Jump", "condition": "Trigger", "parameter": "jump"},
    {"from": "Jump", "to": "Idle", "exitTime": 1, "duration": 0.2},
    {"to": "Run", "condition": "IfTrue", "parameter": "run"}]})";

TEST_F(AnimatorTest, TriggerTransitionIsConsumedOnce) {
    LoadDog(kJumper);
    anim().SetTrigger("jump");
    tw.Step();
    EXPECT_EQ(anim().currentState(), "Jump");
    // Triggers are read through GetBool. False here means that taking the transition used this one
    // up.
    EXPECT_FALSE(anim().GetBool("jump"));
    tw.StepSeconds(0.5);
    EXPECT_EQ(anim().currentState(), "Idle");  // on exit time, with a cross-fade
    EXPECT_TRUE(anim().IsInTransition());
    EXPECT_EQ(anim().fadingFrom(), "Jump");
    // One second outlasts the 0.2 s fade. Being in Idle still, the source of the jump transition,
    // also shows that the trigger did not fire twice.
    tw.StepSeconds(1);
    EXPECT_EQ(anim().currentState(), "Idle");
    EXPECT_FALSE(anim().IsInTransition());

    // A trigger set where no transition takes it stays set until one does.
    anim().Play("Run");
    anim().SetTrigger("jump");
    // From Run nothing asks for "jump", so three steps leave it set until ResetTrigger clears it.
    tw.Step(3);
    EXPECT_TRUE(anim().GetBool("jump"));
    anim().ResetTrigger("jump");
    EXPECT_FALSE(anim().GetBool("jump"));
}

// The "run" parameter stays true, so the condition holds on every step. If it led into Run again
// each time, the time would stay near zero instead of reaching 0.5.
TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    LoadDog(kJumper);
    anim().SetBool("run", true);
    tw.Step();
    EXPECT_EQ(anim().currentState(), "Run");
    tw.StepSeconds(0.5);
    // The wider tolerance leaves room for how much of the first step, the one that made the
    // switch, counts towards Run.
    EXPECT_NEAR(anim().normalizedTime(), 0.5f, 0.02f);
}

// Greater and Less are strict: with the threshold at 0.5, a value of 0.5 moves neither way. 0.5 is
// exact in binary, so those two rows do not hang on rounding.
TEST_F(AnimatorTest, ConditionsCompareParameters) {
    struct Case {
        const char* condition;
        // Set with SetFloat even for IfTrue and IfFalse, which read 1 as true and 0 as false.
        float value;
        bool moves;
    };
    for (Case c :
         {Case{"IfTrue", 1, true}, Case{"IfTrue", 0, false}, Case{"IfFalse", 0, true},
          Case{"IfFalse", 1, false}, Case{"Greater", 0.6f, true}, Case{"Greater", 0.5f, false},
          Case{"Less", 0.4f, true}, Case{"Less", 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.condition << " " << c.value);
        TestWorld w(Register);
        w.Load(
            std::string(R"({"objects": [{"id": "d", "name": "D", "components": [{"type": "Animator",
            "states": [{"name": "A", "loop": true}, {"name": "B", "loop": true}],
            "transitions": [{"from": "A", "to": "B", "condition": ")") +
            c.condition + R"(", "parameter": "Speed", "threshold": 0.5}]}]}]})");
        auto& a = w.Get<Animator>("D");
        a.SetFloat("Speed", c.value);
        w.Step();
        EXPECT_EQ(a.currentState(), c.moves ? "B" : "A");
    }
}

// Reaches the animator by name through the type registry, the way bindings and scripts do, rather
// than through its C++ methods.
TEST_F(AnimatorTest, OperationsAndShowReachTheRegistry) {
    LoadDog(kJumper);
    const TypeInfo& type = *tw.registry.Find("Animator");
    ASSERT_NE(type.Op("Play"), nullptr);
    EXPECT_TRUE(tw.world.CallOp(anim(), "Play", std::string("Run")));
    EXPECT_TRUE(tw.world.CallOp(anim(), "SetTrigger", std::string("jump")));
    // What the registry shows for an animator is the name of its current state, here set by the
    // Play call above.
    EXPECT_EQ(type.show(&anim()), "Run");
    // Two-argument setters reach bindings and scripts as one "name=value" text.
    tw.world.CallOp(anim(), "SetParameter", std::string("run=true"));
    tw.world.CallOp(anim(), "SetParameter", std::string("Speed=2.5"));
    tw.world.CallOp(anim(), "SetParameter", std::string("Speed=fast"));
    EXPECT_TRUE(anim().GetBool("run"));
    // Still 2.5 after "Speed=fast": a value that cannot be read is logged and the parameter keeps
    // what it had.
    EXPECT_FLOAT_EQ(anim().GetFloat("Speed"), 2.5f);
    EXPECT_EQ(tw.console.Count("SetParameter takes \"name=value\", not \"Speed=fast\""), 1);
}

// ------------------------------------------------------------ legacy clips --

class LegacyAnimationTest : public ::testing::Test {
  protected:
    // Three clips name no layer and share one, so they replace each other. Only hurt, on layer 10,
    // can play beside them.
    LegacyAnimationTest() : tw(Register) {
        tw.Load(
            R"({"objects": [{"id": "m", "name": "Monster", "components": [{"type": "LegacyAnimation",
          "defaultClip": "idle", "clips": [
            {"name": "idle", "length": 2, "loop": true},
            {"name": "walk", "length": 1, "loop": true},
            {"name": "attack", "length": 0.5},
            {"name": "hurt", "length": 0.4, "layer": 10}]}]}]})");
    }
    LegacyAnimation& anim() { return tw.Get<LegacyAnimation>("Monster"); }
    TestWorld tw;
};

TEST_F(LegacyAnimationTest, PlayReplacesItsLayerAndOtherLayersPlayAlong) {
    EXPECT_TRUE(anim().IsPlaying("idle"));  // played automatically
    anim().Play("walk");
    anim().Play("hurt");
    EXPECT_FALSE(anim().IsPlaying("idle"));
    EXPECT_TRUE(anim().IsPlaying("walk"));
    EXPECT_TRUE(anim().IsPlaying("hurt"));
    // Exactly the length of hurt, which does not loop and so stops by itself, while walk, on the
    // other layer, goes on.
    tw.StepSeconds(0.4);
    EXPECT_FALSE(anim().IsPlaying("hurt"));  // ends on its own
    EXPECT_TRUE(anim().IsPlaying("walk"));
    EXPECT_NEAR(anim().normalizedTime("walk"), 0.4f, 1e-4f);
    anim().Play("walk");  // not rewound
    EXPECT_NEAR(anim().time("walk"), 0.4f, 1e-4f);
    anim().PlayQueued("walk");
    // Unlike Play, queueing the clip that is already playing puts its time back to zero.
    EXPECT_EQ(anim().time("walk"), 0.0f);
    anim().Stop();
    EXPECT_FALSE(anim().isPlaying());
}

TEST_F(LegacyAnimationTest, CrossFadeRampsWeightsOverTheFade) {
    anim().CrossFade("walk", 0.2f);
    // Half of the 0.2 s fade, so both weights stand near 0.5. The next 0.15 s brings the total to
    // 0.25 s, past the end, where walk has full weight and idle has stopped.
    tw.StepSeconds(0.1);
    EXPECT_NEAR(anim().weight("walk"), 0.5f, 0.01f);
    EXPECT_NEAR(anim().weight("idle"), 0.5f, 0.01f);
    tw.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(anim().weight("walk"), 1.0f);
    EXPECT_FALSE(anim().IsPlaying("idle"));
}

TEST_F(LegacyAnimationTest, SpeedsMixingAndUnknownClips) {
    anim().SetSpeed("walk", 2);
    anim().Play("walk");
    tw.StepSeconds(0.25);
    // 0.25 s at speed 2 covers half of the 1 s clip. The speed was set before Play and is kept by
    // it.
    EXPECT_NEAR(anim().normalizedTime("walk"), 0.5f, 1e-4f);
    anim().AddMixingTransform("attack", "Root/Spine");
    EXPECT_EQ(anim().mixingTransforms("attack"), (std::vector<std::string>{"Root/Spine"}));
    anim().Play("roar");
    anim().CrossFade("roar", 0.2f);
    // Play and CrossFade share one report per missing clip, so two calls give a single line, and
    // walk is left playing.
    EXPECT_EQ(tw.console.Count("scene Test: object 'Monster' has no animation clip 'roar'"), 1);
    EXPECT_TRUE(anim().IsPlaying("walk"));
}

}  // namespace
}  // namespace dog::test
