// Quest givers, their chains and gates, the quest window and the quest object
// watcher, played through the giver's volume, the "e" key and the prompt.
#include <gtest/gtest.h>

#include "platform/engine/UiGraphics.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "rpg/CondtionMultiQuestClient.h"
#include "rpg/CondtionQuestClient.h"
#include "rpg/DestroyQuestObj.h"
#include "rpg/QuestClientEV.h"
#include "rpg/QuestTriggerEV.h"
#include "rpg/QuestUiCanvasC.h"
#include "rpg/RpgFixture.h"

namespace dog {
namespace {

using namespace dog::test;

// A giver of quest `id` with its four events (the talk holds for 1 s).
json Giver(const std::string& g, int id, glm::vec3 pos, bool volume = true, json extra = {}) {
    // The four references are spelled from the giver's own name, so they have to match the ids of
    // the child events built at the end. Giver("G1", ...) yields children such as G1Talk, which
    // the tests then read by the path "G1/G1Talk".
    json c = {{"type", "QuestClientEV"},
              {"questId", id},
              {"questData", Ref_("DB")},
              {"talkingEvent", Ref_(g + "Talk", "ScriptedEvent")},
              {"ongoingQuestEvent", Ref_(g + "Ongoing", "ScriptedEvent")},
              {"finishQuestEvent", Ref_(g + "Finish", "ScriptedEvent")},
              {"alreadyFinishQuestEvent", Ref_(g + "Done", "ScriptedEvent")}};
    // The default argument is a null json rather than an object, and the guard skips it. An object
    // adds keys to the component or replaces those set above, as {"repeatable", true} does.
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) c[k] = v;
    json comps = json::array({c});
    // Givers that stand behind a gate or a chain are built without a volume, so walking up to them
    // does nothing and the gate or chain has to drive them.
    if (volume) comps.push_back(BoxTrigger({3, 3, 3}));
    return Obj(
        g, pos, comps, true,
        {Event(g + "Talk", 1.0f), Event(g + "Ongoing"), Event(g + "Finish"), Event(g + "Done")});
}

class Quests : public RpgTest {
  protected:
    // Looks the giver up on each call instead of keeping a reference, because a reload replaces
    // the scene's objects.
    QuestClientEV& G(const char* path = "G1") { return tw.Get<QuestClientEV>(path); }
};

// Walks quest 1 through its whole life with one key: out of range, offered, offer still running,
// in progress, handed in and already finished. Which event runs depends on the log's progress, so
// the order of the presses and progress changes matters.
TEST_F(Quests, AGiverOffersTracksAndTakesBackItsQuest) {
    Load({QuestDb(), Player(), Giver("G1", 1, {0, 0, 0})});
    Press();
    EXPECT_EQ(Runs("G1/G1Talk"), 0) << "the key does nothing out of range";

    PlayerTo({0, 0, 0});
    EXPECT_TRUE(G().enter);
    EXPECT_TRUE(G().thisActive());
    Press();
    EXPECT_EQ(Runs("G1/G1Talk"), 1);
    // The quest is in the log while the one-second talk is still running, so acceptance happens on
    // the key press and does not wait for the event to end.
    EXPECT_TRUE(Log().Holds(1));
    EXPECT_TRUE(G().acceptQuest());

    Press();  // while the offer still runs: no in-progress talk over it
    EXPECT_EQ(Runs("G1/G1Ongoing"), 0);
    // 1.1 s outlasts the talk's 1 s wait. A press before that has no effect, as the one above
    // shows.
    tw.StepSeconds(1.1);
    Press();
    EXPECT_EQ(Runs("G1/G1Ongoing"), 1);

    Log().AddProgress(1, 1);  // held progress == finish progress hands it in
    Press();
    EXPECT_EQ(Runs("G1/G1Finish"), 1);
    EXPECT_FALSE(Log().Holds(1));
    // Handing in leaves progress at 11, ten above the finish progress of 1. The gate test below
    // takes 10 as completed too, so completion is a threshold and not one exact number.
    EXPECT_EQ(Log().Progress(1), 11);
    EXPECT_EQ(Bag().cash, 50);
    EXPECT_EQ(Bag().ItemQuantity(7), 1);
    EXPECT_EQ(tw.Get<CharacterStatus>("Player").exp, 10);
    // Count matches part of a line, and "Already Clear" contains "Clear", so this has to be read
    // before the next press adds that second line.
    EXPECT_EQ(tw.console.Count("Clear"), 1);
    EXPECT_TRUE(G().questFinish());

    Press();  // never offered again
    EXPECT_EQ(Runs("G1/G1Done"), 1);
    EXPECT_EQ(Runs("G1/G1Talk"), 1);
    EXPECT_EQ(tw.console.Count("Already Clear"), 1);

    PlayerTo({0, 0, -30});
    EXPECT_FALSE(G().enter);
    EXPECT_FALSE(G().thisActive());
}

TEST_F(Quests, AFullLogRefusesAndTheKeyRestsForOneSecond) {
    Load({QuestDb(), Player(1), Giver("G1", 1, {0, 0, 0})});
    // Player(1) gives the log a single slot and quest 5 takes it. A 0 marks a free slot, so none
    // is left for quest 1.
    Log().questSlot = {5};
    PlayerTo({0, 0, 0});
    Press();
    EXPECT_EQ(Runs("G1/G1Talk"), 1) << "the offer still ran";
    EXPECT_FALSE(Log().Holds(1));
    EXPECT_TRUE(G().showError());
    tw.StepSeconds(1.1);
    EXPECT_FALSE(G().showError());
    // A refused quest must not leave the giver believing it was accepted, or later presses would
    // treat it as in progress.
    EXPECT_FALSE(G().acceptQuest());
}

TEST_F(Quests, ARepeatableQuestIsTakenAndRewardedAgain) {
    Load({QuestDb(), Player(), Giver("G1", 1, {0, 0, 0}, true, {{"repeatable", true}})});
    PlayerTo({0, 0, 0});
    // Two rounds are needed, since the first alone would pass for an ordinary quest's rewards. In
    // both, the 1.1 s wait lets the talk end so that the second press can hand in.
    for (int round = 1; round <= 2; ++round) {
        Press();
        tw.StepSeconds(1.1);
        ASSERT_TRUE(Log().Holds(1)) << round;
        Log().AddProgress(1, 1);
        Press();
        // A repeatable quest falls back to 0 instead of the 11 an ordinary one ends with; that is
        // what lets it be offered again.
        EXPECT_EQ(Log().Progress(1), 0);
        EXPECT_FALSE(G().questFinish());
        EXPECT_EQ(Bag().cash, 50 * round);
        // the giver still believes the quest held until the player walks in again
        PlayerTo({0, 0, -30});
        PlayerTo({0, 0, 0});
    }
}

TEST_F(Quests, AQuestTheDatabaseLacksIsLoggedOnceAndOffersNothing) {
    Load({QuestDb(), Player(), Giver("G1", 42, {0, 0, 0})});
    PlayerTo({0, 0, 0});
    Press();
    Press();
    // The database holds quests 1 to 8. Two presses still give one line, so the missing quest is
    // not reported on each key press.
    EXPECT_EQ(tw.console.Count("quest database 'DB' has no quest 42"), 1);
    EXPECT_EQ(Runs("G1/G1Talk"), 0);
    EXPECT_FALSE(Log().Holds(42));
}

// A gate before a chain of two givers (quests 2 and 3), opened by quest 1.
json Gate() {
    // G2 and G3 are referred to by id and are not part of this object, so a test that loads the
    // gate has to load both givers as well. Refuse is a child and comes along.
    json gate =
        Obj("Gate", {10, 0, 0},
            {{{"type", "CondtionMultiQuestClient"},
              {"mustCompleteQuestId", 1},
              {"passConditionClient", {Ref_("G2", "QuestClientEV"), Ref_("G3", "QuestClientEV")}},
              {"failConditionEv", Ref_("Refuse", "ScriptedEvent")}},
             BoxTrigger({3, 3, 3})},
            true, {Event("Refuse")});
    return gate;
}

TEST_F(Quests, TheGateRefusesOutOfOrderThenTheChainRunsInOrder) {
    // The player stays in the gate's volume at x = 10 throughout. The givers at 40 and 50 have no
    // volume of their own, so what reaches them comes through the gate.
    Load({QuestDb(), Player(), Gate(), Giver("G2", 2, {40, 0, 0}, false),
          Giver("G3", 3, {50, 0, 0}, false)});
    PlayerTo({10, 0, 0});
    auto& prompt = tw.Get<InteractionPrompt>("Player");
    EXPECT_EQ(prompt.target(), &tw.Obj("Gate"));
    EXPECT_EQ(prompt.caption(), "Talk");
    // Stepping into the gate already marks the first giver as entered, before the condition is
    // checked. The refusal below takes the mark back.
    EXPECT_TRUE(G("G2").enter);

    Press();  // the prompt sends "Checking"
    EXPECT_EQ(Runs("Gate/Refuse"), 1);
    EXPECT_FALSE(G("G2").enter);
    EXPECT_EQ(Runs("G2/G2Talk"), 0);
    EXPECT_FALSE(Log().Holds(2));

    Log().SetProgress(1, 10);  // quest 1 completed (finish 1 + 9)
    // The player has not left the volume since the refusal: the condition is checked anew on the
    // press, without a fresh entry.
    Press();
    EXPECT_EQ(Runs("G2/G2Talk"), 1);
    EXPECT_TRUE(Log().Holds(2));
    EXPECT_FALSE(G("G2").trigger) << "driven from outside from now on";
    tw.StepSeconds(1.1);
    Log().AddProgress(2, 2);
    Press();
    EXPECT_EQ(Runs("G2/G2Finish"), 1);
    auto& gate = tw.Get<CondtionMultiQuestClient>("Gate");
    // Handing in quest 2 moves the step to 1 and the entered mark from G2 to G3, so the next press
    // talks to G3 although the player has not moved.
    EXPECT_EQ(gate.questStep, 1);
    EXPECT_FALSE(G("G2").enter);
    EXPECT_TRUE(G("G3").enter);

    Press();
    tw.StepSeconds(1.1);
    Log().AddProgress(3, 1);
    Press();
    EXPECT_EQ(Runs("G3/G3Finish"), 1);
    // Index 1 is the last of two givers. Going further would run off the list, and staying lets
    // the next press reach G3's already-finished event.
    EXPECT_EQ(gate.questStep, 1) << "stays on the last giver";
    Press();
    EXPECT_EQ(Runs("G3/G3Done"), 1);

    PlayerTo({0, 0, -30});
    EXPECT_EQ(prompt.target(), nullptr);
    EXPECT_FALSE(G("G3").enter);
}

TEST_F(Quests, AChainSkipsCompletedGiversAndAnUnsetFailEventIsQuiet) {
    json chain =
        Obj("Chain", {10, 0, 0},
            {{{"type", "QuestTriggerEV"},
              {"questClients", {Ref_("G2", "QuestClientEV"), Ref_("G3", "QuestClientEV")}}},
             BoxTrigger({3, 3, 3})});
    json gate = Obj("Gate1", {20, 0, 0},
                    {{{"type", "CondtionQuestClient"},
                      {"mustCompleteQuestId", 3},
                      {"passConditionClient", Ref_("G1", "QuestClientEV")}},
                     BoxTrigger({3, 3, 3})});
    Load({QuestDb(), Player(), chain, gate, Giver("G1", 1, {40, 0, 0}, false),
          Giver("G2", 2, {50, 0, 0}, false), Giver("G3", 3, {60, 0, 0}, false)});
    // Quest 2 finishes at 2, so 2 + 9 = 11 counts as completed. It is set after loading, yet the
    // chain stands at step 1 once the player walks in and before a key is pressed.
    Log().SetProgress(2, 11);
    PlayerTo({10, 0, 0});
    auto& c = tw.Get<QuestTriggerEV>("Chain");
    EXPECT_EQ(c.questStep, 1);
    EXPECT_TRUE(G("G3").enter);
    Press();  // "Talking"
    EXPECT_EQ(Runs("G3/G3Talk"), 1);
    EXPECT_EQ(Runs("G2/G2Talk"), 0);

    // Lets G3's talk end first; while an event holds the player, the next gate would ignore the
    // key.
    tw.StepSeconds(1.1);
    PlayerTo({20, 0, 0});
    EXPECT_TRUE(G("G1").enter);
    Press();  // quest 3 not completed; no fail event set
    EXPECT_FALSE(G("G1").enter);
    EXPECT_EQ(Runs("G1/G1Talk"), 0);
    // Quest 3 was taken at the chain and stands at 0. Adding 10 reaches its finish of 1 + 9, so
    // the same gate now passes.
    Log().AddProgress(3, 10);
    Press();
    EXPECT_EQ(Runs("G1/G1Talk"), 1);
}

TEST_F(Quests, MessagesOfTheInteractionWaitWhileAnEventHoldsThePlayer) {
    Load({QuestDb(), Player(), Gate(), Giver("G2", 2, {40, 0, 0}, false),
          Giver("G3", 3, {50, 0, 0}, false)});
    PlayerTo({10, 0, 0});
    RpgGlobals::interactionInProgress = true;
    // Sends the message straight to the gate, bypassing key and prompt, so the check under test is
    // the gate's own. Once the flag falls, the test sends the message again to make the refusal
    // run.
    tw.world.SendMessage(tw.Obj("Gate"), "Checking", {}, true);
    EXPECT_EQ(Runs("Gate/Refuse"), 0);
    RpgGlobals::interactionInProgress = false;
    tw.world.SendMessage(tw.Obj("Gate"), "Checking", {}, true);
    EXPECT_EQ(Runs("Gate/Refuse"), 1);
}

// ---- The quest window ----

json Window() {
    // The three reference lists are filled in one loop because index i has to mean the same row in
    // each: name, description and cancel button.
    json rows = json::array(), names = json::array(), descs = json::array(),
         buttons = json::array();
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(i);
        rows.push_back(Obj("Name" + n, {}, {{{"type", "Text"}}}));
        rows.push_back(Obj("Desc" + n, {}, {{{"type", "Text"}}}));
        rows.push_back(Obj("Cancel" + n));
        names.push_back(Ref_("Name" + n, "Text"));
        descs.push_back(Ref_("Desc" + n, "Text"));
        buttons.push_back(Ref_("Cancel" + n));
    }
    rows.push_back(Obj("PageText", {}, {{{"type", "Text"}}}));
    rows.push_back(Obj("PagePanel"));
    return Obj("Window", {},
               {{{"type", "QuestUiCanvasC"},
                 {"questName", names},
                 {"questDescription", descs},
                 {"cancelButton", buttons},
                 {"database", Ref_("DB")},
                 {"pageText", Ref_("PageText", "Text")},
                 {"pagePanel", Ref_("PagePanel")}}},
               true, rows);
}

TEST_F(Quests, TheWindowPagesFiveQuestsAPage) {
    struct Case {
        int held;
        int maxPage;
        bool panel;
        int rowsShown;
    };
    // Pages are the held quests divided by five, rounded up: 6 gives 2, 5 gives 1 and 0 gives 0.
    // The page panel shows when there is more than one page.
    for (Case c : {Case{6, 2, true, 5}, Case{5, 1, false, 5}, Case{0, 0, false, 0}}) {
        // SetUp runs once per test, not per case. mainPlayer still points at the previous case's
        // player, which the next Load replaces, so it is cleared first.
        RpgGlobals::Reset();
        Load({QuestDb(), Player(10), Window()});
        // The window's data holds no reference to a player, so the test names one here, before
        // ResetPage fills the rows.
        RpgGlobals::mainPlayer = &tw.Obj("Player");
        for (int q = 1; q <= c.held; ++q) Log().AddQuest(q);
        auto& w = tw.Get<QuestUiCanvasC>("Window");
        w.ResetPage();
        EXPECT_EQ(w.maxPage(), c.maxPage) << c.held;
        EXPECT_EQ(tw.Obj("Window/PagePanel").activeSelf(), c.panel) << c.held;
        int shown = 0;
        for (int i = 0; i < 5; ++i) shown += tw.Obj("Window/Desc" + std::to_string(i)).activeSelf();
        EXPECT_EQ(shown, c.rowsShown) << c.held;
        EXPECT_EQ(tw.Get<Text>("Window/PageText").text, "1");
    }
    // six held: the second page shows the sixth quest alone
    Load({QuestDb(), Player(10), Window()});
    RpgGlobals::mainPlayer = &tw.Obj("Player");
    for (int q = 1; q <= 6; ++q) Log().AddQuest(q);
    Log().AddProgress(1, 1);
    auto& w2 = tw.Get<QuestUiCanvasC>("Window");
    w2.ResetPage();
    EXPECT_EQ(tw.Get<Text>("Window/Name0").text, "Lost ball");
    EXPECT_EQ(tw.Get<Text>("Window/Desc0").text, "Find the ball (1 / 1)");
    w2.NextPage();
    // cPage is the index of the page's first slot, here 1 * 5 = 5, while page counts from 0 and
    // the text on screen from 1.
    EXPECT_EQ(w2.cPage, 5);
    EXPECT_EQ(tw.Get<Text>("Window/PageText").text, "2");
    EXPECT_EQ(tw.Get<Text>("Window/Name0").text, "Q6");
    EXPECT_FALSE(tw.Obj("Window/Desc1").activeSelf());
    w2.NextPage();  // no third page
    EXPECT_EQ(w2.page, 1);
    w2.PreviousPage();
    EXPECT_EQ(w2.page, 0);

    w2.CancelQuest(0);  // a slot index: quest 1 goes, the rest move up
    EXPECT_FALSE(Log().Holds(1));
    EXPECT_EQ(Log().Progress(1), 0);
    EXPECT_EQ(Log().questSlot[0], 2);
    EXPECT_EQ(tw.Get<Text>("Window/Name0").text, "Fountain");
}

TEST_F(Quests, TheWatcherClearsLeftoversOfAQuestNoLongerHeld) {
    json watcher = Obj("Watcher", {},
                       {{{"type", "DestroyQuestObj"},
                         {"dontHaveQuestId", 1},
                         {"questObject", Ref_("Ball")},
                         {"eventAction", "Disable"},
                         {"removeQuestItem", {{{"itemId", 101}, {"quantity", 1}}}}}});
    Load({QuestDb(), Player(), Obj("Ball"), watcher});
    Log().AddQuest(1);
    // Load already stepped one frame with quest 1 not held, so the watcher has switched the ball
    // off. It is switched on again after the quest is taken, to show that a held quest leaves it
    // alone.
    tw.Obj("Ball").SetActive(true);
    Bag().AddItem(101, 2);
    tw.Step(2);
    EXPECT_TRUE(tw.Obj("Ball").activeSelf()) << "held: left alone";
    Log().Clear(1);
    // The first frame without the quest disables the ball and takes one of the two items; the next
    // frame takes the other, so 2 goes to 1 and then to 0.
    tw.Step();
    EXPECT_FALSE(tw.Obj("Ball").activeSelf());
    EXPECT_EQ(Bag().ItemQuantity(101), 1) << "one a frame while not held";
    tw.Step();
    EXPECT_EQ(Bag().ItemQuantity(101), 0);
}

}  // namespace
}  // namespace dog
