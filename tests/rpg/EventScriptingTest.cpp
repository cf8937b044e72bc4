// Event and condition scripting: the global counters, the event selector, the
// look-and-press activator, the mover, the typewriter and the collision filter.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/UiGraphics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "rpg/AnimateText.h"
#include "rpg/ConditionActivateEvent.h"
#include "rpg/GlobalConditionC.h"
#include "rpg/MovingLookingEvent.h"
#include "rpg/PlayerActivateEvent.h"
#include "rpg/RpgFixture.h"

namespace dog {
namespace {

using namespace dog::test;

using Events = RpgTest;

// ---- GlobalConditionC ----

json Condition(EvAction action, int eventId, int value, json extra = json::object()) {
    // The table is indexed by the enum's value, so its order has to match EvAction. A new action
    // needs its name in the same place here.
    static const char* names[] = {"Spawn", "Enable", "Delete", "None"};
    json c = {{"type", "GlobalConditionC"},     {"eventId", eventId},
              {"conditionValue", value},        {"eventAction", names[static_cast<int>(action)]},
              {"targetObject", Ref_("Target")}, {"keepUpdate", true}};
    for (auto& [k, v] : extra.items()) c[k] = v;
    // The condition stands away from the origin, which lets the spawn test recognise copies made
    // at its position.
    return Obj("Cond", {3, 0, 4}, {c});
}

TEST_F(Events, AConditionActsOnceItsCounterReachesTheValue) {
    struct Case {
        EvAction action;
        int counter;
        bool passes;
    };
    // The counter is compared with a value of 2: an equal counter passes, 1 does not, and 3 does,
    // so the condition asks for at least that value.
    for (Case c : {Case{EvAction::Enable, 2, true}, Case{EvAction::Enable, 1, false},
                   Case{EvAction::Delete, 3, true}, Case{EvAction::None, 2, true}}) {
        // The counters are global and outlive a scene, so each case clears what the one before it
        // left behind.
        RpgGlobals::Reset();
        // a target with a receiver for the message (an event to start)
        json target = Event("Target", 0, {});
        // Only the Enable case starts with the target switched off, since there the change to
        // active is the result being checked.
        target["active"] = c.action != EvAction::Enable;
        Load({target, Condition(c.action, 4, 2, {{"sendMsgTo", "ActivateAsTrigger"}})});
        // The event waits for a key and none is pressed here, so a run counted below comes from
        // the condition's message.
        tw.Get<ScriptedEvent>("Target").triggerType = EventTrigger::PressKey;
        GlobalConditionC::eventVar[4] = c.counter;
        tw.Step(2);
        SceneObject* target_ = tw.world.FindByPath("Target");
        SceneObject* cond = tw.world.FindByPath("Cond");
        EXPECT_EQ(cond == nullptr, c.passes) << "destroyWhenPass";
        if (c.action == EvAction::Delete) {
            EXPECT_EQ(target_ == nullptr, c.passes);
        }
        if (c.action == EvAction::Enable) {
            EXPECT_EQ(target_->activeSelf(), c.passes);
        }
        // A deleted target can no longer be asked for its run count. The None case is included,
        // because that action leaves the target alone but still sends the message.
        if (c.action != EvAction::Delete) {
            EXPECT_EQ(target_->GetComponent<ScriptedEvent>()->runCount, c.passes ? 1 : 0);
        }
    }
}

TEST_F(Events, ASpawnCopiesTheTargetHereEveryFrameWithoutDestroyWhenPass) {
    // The original stands at (0, 5, 0) and the condition at (3, 0, 4), so the distance check below
    // counts only the copies. As the condition survives its own success, it acts again in each of
    // the three frames.
    Load({Obj("Target", {0, 5, 0}, {}, false),
          Condition(EvAction::Spawn, 1, 1, {{"destroyWhenPass", false}})});
    GlobalConditionC::eventVar[1] = 1;
    tw.Step(3);
    int spawned = 0;
    for (SceneObject* o : tw.world.Roots())
        if (o->name() == "Target" && glm::distance(o->transform().position(), {3, 0, 4}) < 1e-4f)
            ++spawned;
    EXPECT_EQ(spawned, 3);
}

TEST_F(Events, ACounterPastItsTableIsLoggedOnceAndNeverPasses) {
    // A needed value of 0 would be met by any untouched counter, so the refusal can only come from
    // id 25 lying outside the 20 slots, 0 to 19.
    Load({Obj("Target", {}, {}, false), Condition(EvAction::Enable, 25, 0)});
    tw.Step(5);
    EXPECT_EQ(tw.console.Count("event counter 25 is outside its table of 20"), 1);
    EXPECT_FALSE(tw.Obj("Target").activeSelf());
    // The lookup must not have enlarged the table to make room for the id.
    EXPECT_EQ(GlobalConditionC::eventVar.size(), 20u);
}

// ---- ConditionActivateEvent and the action layer's messages ----

TEST_F(Events, TheSelectorPicksTheHighestStepAtOrBelowTheValue) {
    struct Case {
        std::vector<int> thresholds;
        int value;
        int chosen;
    };
    // A step counts as reached when the value equals its threshold, so 10 picks the third. With
    // thresholds 5 and 5 and a value of 1 no step is reached, and the first one is used.
    for (Case c : {Case{{0, 5, 10}, 7, 1}, Case{{0, 5, 10}, 3, 0}, Case{{0, 5, 10}, 10, 2},
                   Case{{5, 5}, 1, 0}}) {
        RpgGlobals::Reset();
        json steps = json::array(), events = json::array();
        for (std::size_t i = 0; i < c.thresholds.size(); ++i) {
            // Each event is a child of the selector, and its id is used twice: for the reference
            // in the step here and for the path Sel/E0 and so on when the runs are counted.
            std::string id = "E" + std::to_string(i);
            events.push_back(Event(id));
            steps.push_back({{"events", Ref_(id, "ScriptedEvent")}, {"progress", c.thresholds[i]}});
        }
        json sel = Obj("Sel", {},
                       {{{"type", "ConditionActivateEvent"}, {"varId", 3}, {"eventStep", steps}}},
                       true, events);
        Load({QuestDb(), Player(), sel});
        // The slot is the varId given to the selector. It is filled after loading and before the
        // message, as the choice is made when StartEvent arrives.
        RpgGlobals::globalInt[3] = c.value;
        EXPECT_TRUE(tw.world.SendMessage(tw.Obj("Sel"), "StartEvent", {}, true));
        EXPECT_EQ(
            tw.console.Count(std::to_string(c.chosen) + " : Progress " + std::to_string(c.value)),
            1);
        // Checks the steps that were not chosen as well, so a selector that started several events
        // would fail. The temporary string lives until the end of the full expression, which keeps
        // c_str() valid during the call.
        for (std::size_t i = 0; i < c.thresholds.size(); ++i)
            EXPECT_EQ(Runs(("Sel/E" + std::to_string(i)).c_str()),
                      static_cast<int>(i) == c.chosen ? 1 : 0)
                << c.value;
    }
}

TEST_F(Events, TheSelectorHoldsWhileFrozenWhenAskedTo) {
    json steps = json::array({{{"events", Ref_("E0", "ScriptedEvent")}}});
    json sel =
        Obj("Sel", {},
            {{{"type", "ConditionActivateEvent"}, {"notAtvIfFreeze", true}, {"eventStep", steps}}},
            true, {Event("E0")});
    Load({QuestDb(), Player(), sel});
    RpgGlobals::freezeAll = true;
    // The message sent during the freeze is dropped and not kept for later: after the freeze a
    // second one is needed, and the count is then 1, not 2.
    tw.world.SendMessage(tw.Obj("Sel"), "StartEvent");
    EXPECT_EQ(Runs("Sel/E0"), 0);
    RpgGlobals::freezeAll = false;
    tw.world.SendMessage(tw.Obj("Sel"), "StartEvent");
    EXPECT_EQ(Runs("Sel/E0"), 1);
}

TEST_F(Events, AMessageNobodyReceivesIsLoggedOnce) {
    Load({Obj("Sign")});
    // Passing true as the last argument asks for a receiver. Three sends of one message to the
    // same object give a single log line, while a different message gets a line of its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tw.world.SendMessage(tw.Obj("Sign"), "StartEvent", {}, true));
    EXPECT_FALSE(tw.world.SendMessage(tw.Obj("Sign"), "Talking", {}, true));
    EXPECT_EQ(tw.console.Count("SendMessage StartEvent on 'Sign' has no receiver"), 1);
    EXPECT_EQ(tw.console.Count("SendMessage Talking on 'Sign' has no receiver"), 1);
}

// ---- PlayerActivateEvent ----

TEST_F(Events, LookingAtATriggerEventAndPressingTheKeyStartsItsEvent) {
    json looker =
        Obj("Eyes", {0, 0.5f, 0}, {{{"type", "PlayerActivateEvent"}, {"checkDistance", 2.0}}});
    json player = Player();
    player["position"] = Vec({0, 0, 0});
    player["children"] = json::array({looker});
    json sign = Event("Sign", 1.0f, {{"triggerType", "PressKey"}});
    sign["tag"] = "TriggerEvent";
    // The sign's box is 1 m deep, so its near face is 1 m from the eyes, inside checkDistance 2
    // and at the same height.
    sign["position"] = Vec({0, 0.5f, 1.5f});
    sign["components"].push_back({{"type", "BoxCollider"}, {"size", Vec({1, 1, 1})}});
    Load({QuestDb(), player, sign});
    auto& eyes = tw.Get<PlayerActivateEvent>("Player/Eyes");
    EXPECT_TRUE(eyes.showUi());
    Press();
    EXPECT_EQ(Runs("Sign"), 1);

    // The sign's event runs for one second. Waiting it out means that the refusals below are due
    // to the pause and the freeze and not to an event still in progress.
    tw.StepSeconds(1.1);
    tw.world.time().SetTimeScale(0.0f);  // paused: the event ignores the trigger
    Press();
    EXPECT_EQ(Runs("Sign"), 1);
    // Each obstacle is removed before the next is tried, so every check tests one reason alone.
    tw.world.time().SetTimeScale(1.0f);

    RpgGlobals::freezeAll = true;
    Press();
    EXPECT_EQ(Runs("Sign"), 1);
    RpgGlobals::freezeAll = false;

    // Half a turn about y points the eyes, a child of the player, along -z and away from the sign,
    // so the hint has to disappear.
    tw.Obj("Player").transform().SetRotation(
        glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    tw.Step(2);
    EXPECT_FALSE(eyes.showUi());

    // The odd width shows that the hint sits on a whole pixel: half of 801 less 50 would be 350.5,
    // and 350 is expected. Its top lies 65 above the bottom edge.
    EXPECT_EQ(PlayerActivateEvent::HintRect({801, 600}).x, 350.0f);
    EXPECT_EQ(PlayerActivateEvent::HintRect({801, 600}).y, 535.0f);
}

// ---- MovingLookingEvent ----

TEST_F(Events, AMoverArrivesSendsItsMessageAndAdvancesItsSourceOnce) {
    // The counter can rise only after the wait has been signalled, so slot 2 shows whether the
    // mover let its source event continue.
    json steps =
        json::array({{{"kind", "WaitSignal"}}, {{"kind", "AddGlobal"}, {"id", 2}, {"amount", 1}}});
    json ev = Obj("Ev", {}, {{{"type", "ScriptedEvent"}, {"steps", steps}}});
    json mover = Obj("Mover", {0, 0, 0},
                     {{{"type", "MovingLookingEvent"},
                       {"destinationPosition", Vec({0, 0, 1})},
                       {"moveSpeed", 5.0},
                       {"onMoving", true},
                       {"sendMsgWhenReact", "Arrived"},
                       {"source", Ref_("Ev", "ScriptedEvent")}}});
    Load({ev, mover});
    // The event is started before the mover arrives, so it is already waiting when the signal
    // comes.
    tw.Get<ScriptedEvent>("Ev").Activate(nullptr);
    tw.StepSeconds(0.1);  // 0.1 m a physics step: not there yet
    EXPECT_LT(tw.Obj("Mover").transform().position().z, 1.0f);
    EXPECT_EQ(RpgGlobals::globalInt[2], 0);
    tw.StepSeconds(0.5);
    // The position must equal the destination, so the last step may not overshoot. At 5 m/s the
    // metre takes 0.2 s, and the mover then has 0.4 s in which it could drift or signal again.
    EXPECT_FLOAT_EQ(tw.Obj("Mover").transform().position().z, 1.0f);
    EXPECT_EQ(RpgGlobals::globalInt[2], 1) << "the source went on";
    EXPECT_TRUE(tw.Get<MovingLookingEvent>("Mover").stopSending);
    EXPECT_EQ(tw.console.Count("SendMessage Arrived"), 0) << "no receiver needed";
}

TEST_F(Events, ALookTargetStraightAboveLeavesALockedLookerAsItIs) {
    // With the y angle locked only the horizontal direction matters, and for a target straight
    // above that direction has no length. The looker must then keep its rotation.
    json mover = Obj("Mover", {0, 0, 0},
                     {{{"type", "MovingLookingEvent"},
                       {"lookAtObject", Ref_("Above")},
                       {"onLooking", true},
                       {"lockYAngle", true}}});
    Load({mover, Obj("Above", {0, 10, 0}), Obj("Side", {5, 0, 0})});
    const glm::quat before = tw.Obj("Mover").transform().rotation();
    tw.Step(10);
    // The dot product of two unit quaternions is 1 when they are the same rotation, and a rotation
    // spoiled by a zero-length direction would fail this too.
    EXPECT_FLOAT_EQ(glm::dot(before, tw.Obj("Mover").transform().rotation()), 1.0f);
    // A target to the side shows that the same looker can still turn, so the stillness above was
    // not caused by its settings.
    tw.Get<MovingLookingEvent>("Mover").lookAtObject = &tw.Obj("Side");
    tw.StepSeconds(3);
    EXPECT_NEAR(tw.Obj("Mover").transform().forward().x, 1.0f, 1e-3f);
}

// ---- AnimateText ----

class Typewriter : public RpgTest {
  protected:
    // The base set-up has to run before the scene is loaded. The typewriter shares the object Box
    // with the Text it fills, and the dialogue event reaches both through dialogueText.
    void SetUp() override {
        RpgTest::SetUp();
        json steps = json::array({{{"kind", "Dialogue"}, {"pages", {"Hi", "Bye"}}}});
        Load({QuestDb(), Player(),
              Obj("Box", {}, {{{"type", "Text"}}, {{"type", "AnimateText"}, {"delay", 0.04}}}),
              Obj("Talk", {},
                  {{{"type", "ScriptedEvent"},
                    {"steps", steps},
                    {"freezePlayer", true},
                    {"dialogueText", Ref_("Box")}}})});
    }
    AnimateText& Tw() { return tw.Get<AnimateText>("Box"); }
    const std::string& Shown() { return tw.Get<Text>("Box").text; }
};

TEST_F(Typewriter, TypesOneLetterAfterEachDelayOfRealTime) {
    struct Case {
        float delay;
        float timeScale;
        int frames;
        const char* shown;
    };
    // A letter comes on the first frame whose wait reached the delay; the wait
    // grows only on frames that type nothing.
    tw.Step(5);  // the empty page of its first run is done
    // At 60 frames a second a wait of 0.04 s is first exceeded after three frames, and the fourth
    // types, so each letter takes four frames: 4 give a, 8 give ab and 12 give abc, even with the
    // time scale at 0. Without a delay every frame types one letter.
    for (Case c : {Case{0.04f, 1, 3, ""}, Case{0.04f, 1, 4, "a"}, Case{0.04f, 1, 8, "ab"},
                   Case{0.04f, 0, 12, "abc"}, Case{0.0f, 1, 2, "ab"}}) {
        tw.world.time().SetTimeScale(c.timeScale);
        Tw().delay = c.delay;
        Tw().StartAnimate("abcd");
        tw.Step(c.frames);
        EXPECT_EQ(Shown(), c.shown) << c.delay << " x" << c.frames;
        Tw().StartAnimate("");  // also resets the wait: an empty page ends on its first tick
        // For a delay of 0.04 this is 2 + 2 = 4 frames, exactly what one letter takes, so the
        // empty page has had its tick and ended.
        tw.Step(c.delay > 0 ? static_cast<int>(c.delay * 60) + 2 : 1);
        EXPECT_FALSE(Tw().typing());
        EXPECT_EQ(Shown(), "");
        tw.world.time().SetTimeScale(1);
    }
}

TEST_F(Typewriter, TheKeyCompletesThePageThenTurnsIt) {
    tw.Get<ScriptedEvent>("Talk").Activate(nullptr);
    EXPECT_TRUE(RpgGlobals::freezeAll);
    EXPECT_TRUE(RpgGlobals::interactionInProgress);
    tw.Step();
    EXPECT_EQ(Tw().wordComplete, "Hi");
    // The first press fills in the rest of the page, and only the second, made with another key,
    // turns to the next one.
    Press();
    EXPECT_EQ(Shown(), "Hi") << "the whole page at once";
    EXPECT_FALSE(Tw().typing());
    Press("return");
    tw.Step();
    EXPECT_EQ(Tw().wordComplete, "Bye");
    EXPECT_TRUE(Tw().typing());
    // Three letters at four frames each need 0.2 s, so the page is complete well before the button
    // is used.
    tw.StepSeconds(1);
    EXPECT_EQ(Shown(), "Bye");
    // The button is held for a single frame, so it acts as one press and closes the last page,
    // which is already fully typed.
    tw.world.System<Input>().SetButton("Jump", true);
    tw.Step();
    tw.world.System<Input>().SetButton("Jump", false);
    tw.Step(2);
    EXPECT_FALSE(tw.Get<ScriptedEvent>("Talk").running());
    EXPECT_FALSE(RpgGlobals::freezeAll);
    EXPECT_FALSE(RpgGlobals::interactionInProgress);
}

TEST_F(Typewriter, TheKeyThatOpensAPageDoesNotSkipIt) {
    // The prompt starts the dialogue in the frame the key went down; the
    // typewriter reads that same key press in that frame.
    tw.Get<ScriptedEvent>("Talk").triggerType = EventTrigger::PressKey;
    tw.Get<InteractionPrompt>("Player").Register(tw.Obj("Talk"), "ActivateAsTrigger", "Talk");
    Press();
    EXPECT_EQ(Runs("Talk"), 1);
    // Had the same press also completed the page, typing would be over and Hi would be showing, as
    // in the test above.
    EXPECT_TRUE(Tw().typing());
    EXPECT_EQ(Shown(), "");
}

// ---- IgnorePlayerCollisionC ----

TEST_F(Events, ThePlayerPassesThroughAfterAFifthOfASecond) {
    json ghost =
        Obj("Ghost", {5, 0, 0}, {{{"type", "BoxCollider"}}, {{"type", "IgnorePlayerCollisionC"}}});
    Load({QuestDb(), Player(), ghost});
    // Set after loading, since the player object does not exist before that.
    RpgGlobals::mainPlayer = &tw.Obj("Player");
    auto& physics = tw.world.System<PhysicsWorld>();
    auto& a = *tw.Obj("Player").GetComponent<Collider>();
    auto& b = *tw.Obj("Ghost").GetComponent<Collider>();
    // The two steps put the checks at 0.15 s and 0.25 s, on either side of the 0.2 s wait. Physics
    // is asked directly about the pair, so the bodies never have to meet.
    tw.StepSeconds(0.15);
    EXPECT_FALSE(physics.IsCollisionIgnored(a, b));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(physics.IsCollisionIgnored(a, b));
}

}  // namespace
}  // namespace dog

namespace dog {
namespace {

using namespace dog::test;

TEST_F(RpgTest, AnEventStartedByAFreezingEventKeepsThePlayerHeldAfterTheFirstEnds) {
    json steps = json::array({{{"events", Ref_("Long", "ScriptedEvent")}}});
    // The second event belongs to a selector and is started by a message, which is how one event
    // hands over to another here. Both ask for the player to be frozen.
    json sel = Obj("Sel", {}, {{{"type", "ConditionActivateEvent"}, {"eventStep", steps}}}, true,
                   {Event("Long", 1.0f, {{"freezePlayer", true}})});
    json shortEv = Event("Short", 0.2f, {{"freezePlayer", true}});
    // This relies on Event() putting the ScriptedEvent first among the components. The step is
    // added at the end, so the message goes out after Short's own 0.2 s.
    shortEv["components"][0]["steps"].push_back(
        {{"kind", "SendMessage"}, {"target", Ref_("Sel")}, {"message", "StartEvent"}});
    Load({QuestDb(), Player(), sel, shortEv});
    tw.Get<ScriptedEvent>("Short").Activate(nullptr);
    // Short has ended at about 0.2 s and Long runs until about 1.2 s. The end of the first must
    // not lift the freeze that the second still needs, and the check at 1.5 s shows that it is
    // released in the end.
    tw.StepSeconds(0.5);
    EXPECT_FALSE(tw.Get<ScriptedEvent>("Short").running());
    EXPECT_TRUE(tw.Get<ScriptedEvent>("Sel/Long").running());
    EXPECT_TRUE(RpgGlobals::freezeAll);
    EXPECT_TRUE(RpgGlobals::interactionInProgress);
    tw.StepSeconds(1.0);
    EXPECT_FALSE(RpgGlobals::freezeAll);
    EXPECT_FALSE(RpgGlobals::interactionInProgress);
}

}  // namespace
}  // namespace dog
