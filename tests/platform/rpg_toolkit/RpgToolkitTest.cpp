// The action-RPG toolkit's bookkeeping: quest log, bag, status, scripted
// events, the orbit camera and the save in the settings store.
#include <gtest/gtest.h>

#include "front_end/GameData.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/OrbitCamera.h"
#include "platform/rpg_toolkit/RpgSave.h"
#include "rpg/RpgFixture.h"

namespace dog {
namespace {

using namespace dog::test;

using Toolkit = RpgTest;

// Each test loads a small scene with a quest database and a player, calls the toolkit's components
// directly and reads their fields back. Log and Bag reach the loaded player's quest log and
// inventory, and tw steps the world where time matters. RpgGlobals holds state outside any scene,
// such as event variables and freeze flags, so tests that depend on it set or reset it by hand.
// The save test also relies on the settings store outliving a reload.
TEST_F(Toolkit, TheQuestLogFillsClearsAndCompactsItsSlots) {
    Load({QuestDb(), Player(3)});
    QuestLog& log = Log();
    // AddQuest returns true only when the log is full; a quest just added and one already held
    // both give false.
    EXPECT_FALSE(log.AddQuest(4));
    EXPECT_FALSE(log.AddQuest(5));
    EXPECT_FALSE(log.AddQuest(4)) << "already held: not twice";
    EXPECT_FALSE(log.AddQuest(6));
    EXPECT_TRUE(log.AddQuest(7)) << "full";
    EXPECT_EQ(log.questSlot, (std::vector<int>{4, 5, 6}));
    // 0 marks an empty slot, so it never counts as a quest, not even in a log with free slots.
    EXPECT_FALSE(log.Holds(0));

    log.SetProgress(5, 3);
    EXPECT_EQ(log.HeldProgress(5), 3);
    // Clear closes the gap in the slots and adds 10 to the raw progress, here from 3 to 13.
    log.Clear(5);
    EXPECT_EQ(log.questSlot, (std::vector<int>{4, 6, 0}));
    EXPECT_EQ(log.Progress(5), 13);
    EXPECT_EQ(log.HeldProgress(5), 0) << "raw progress stays, held progress is gone";
    log.AddProgress(5, 1);
    EXPECT_EQ(log.Progress(5), 13) << "only held quests count progress";

    log.questSlot = {0, 9, 0, 8};
    // Despite the name, the quests keep their order, 9 before 8; only the empty slots move to the
    // end.
    log.SortQuest();
    EXPECT_EQ(log.questSlot, (std::vector<int>{9, 8, 0, 0}));
    log.SetProgress(40, 2);  // beyond the table: it grows
    EXPECT_EQ(log.Progress(40), 2);
}

TEST_F(Toolkit, TheBagStacksItemsAndEmptiesSlots) {
    Load({QuestDb(), Player()});
    Inventory& bag = Bag();
    bag.itemSlot.assign(2, 0);
    // AddItem returns true when the item went in, the reverse of AddQuest. Both lots of 101 share
    // the first slot and 5 takes the second, which leaves no room for 6.
    EXPECT_TRUE(bag.AddItem(101, 1));
    EXPECT_TRUE(bag.AddItem(101, 2));
    EXPECT_TRUE(bag.AddItem(5, 1));
    EXPECT_FALSE(bag.AddItem(6, 1)) << "full";
    EXPECT_EQ(bag.ItemQuantity(101), 3);
    // Taking 5 from a stack of 3 stops at zero and frees the slot, so item 6 fits afterwards.
    bag.RemoveItem(101, 5);
    EXPECT_EQ(bag.ItemQuantity(101), 0);
    EXPECT_EQ(bag.itemSlot[0], 0);
    EXPECT_TRUE(bag.AddItem(6, 1));
}

TEST_F(Toolkit, DamageAnswersWithThePopUpText) {
    struct Case {
        const char* flag;
        int damage;
        const char* text;
        int health;
    };
    // Damage drops by 5 here but stays at least 1: 20 takes 15 and 3 takes 1. For 200 the text
    // says 195, though health had only 100 to lose and stops at 0.
    for (Case c : {Case{"", 20, "15", 85}, Case{"", 3, "1", 99}, Case{"dodge", 20, "Evaded", 100},
                   Case{"immortal", 20, "Invulnerable", 100}, Case{"block", 20, "Guard", 100},
                   Case{"", 200, "195", 0}}) {
        // A new world for each case, so damage and flags do not add up from one to the next.
        Load({QuestDb(), Player()});
        auto& s = tw.Get<CharacterStatus>("Player");
        s.dodge = std::string(c.flag) == "dodge";
        s.immortal = std::string(c.flag) == "immortal";
        s.block = std::string(c.flag) == "block";
        EXPECT_EQ(s.TakeDamage(c.damage), c.text);
        EXPECT_EQ(s.health, c.health) << c.text;
        EXPECT_EQ(s.dead, c.health == 0);
        // The dead player leaves the world on the next step, so the status has to be read before
        // it.
        if (s.dead) {
            tw.Step();
            EXPECT_EQ(tw.world.FindByPath("Player"), nullptr);
        }
    }
}

TEST_F(Toolkit, ExperienceRaisesLevelsAndPoints) {
    Load({QuestDb(), Player()});
    auto& s = tw.Get<CharacterStatus>("Player");
    // 230 - 100 - 125 leaves 5. The next level then asks for a quarter more than 125, which is
    // 156.25 cut to 156.
    s.GainEXP(230);  // 100 for level 2, 125 for level 3
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.exp, 5);
    EXPECT_EQ(s.maxExp, 156);
    EXPECT_EQ(s.statusPoint, 10);
    EXPECT_EQ(s.skillPoint, 2);
}

TEST_F(Toolkit, AFreezingEventHoldsTheWorldUntilItEnds) {
    Load({QuestDb(), Player(), Event("Ev", 1.0f, {{"freezePlayer", true}})});
    auto& ev = tw.Get<ScriptedEvent>("Ev");
    ev.ActivateAsTrigger();
    EXPECT_FALSE(ev.running()) << "only events started by key take a trigger";
    ev.Activate(&tw.Obj("Player"));
    ev.Activate(&tw.Obj("Player"));
    EXPECT_EQ(ev.runCount, 1) << "not again while running";
    EXPECT_TRUE(RpgGlobals::freezeAll && RpgGlobals::freezeCam &&
                RpgGlobals::interactionInProgress);
    // The event lasts one second; the extra tenth carries the clock past its end.
    tw.StepSeconds(1.1);
    EXPECT_FALSE(ev.running());
    EXPECT_FALSE(RpgGlobals::freezeAll || RpgGlobals::freezeCam ||
                 RpgGlobals::interactionInProgress);

    // The finished event can start again, which freezes the world once more before the object is
    // hidden.
    ev.Activate(nullptr);
    tw.Obj("Ev").SetActive(false);  // a hidden event cannot leave the world frozen
    EXPECT_FALSE(RpgGlobals::freezeAll);
}

TEST_F(Toolkit, EventStepsRunOnlyWhileTheirQuestIsHeld) {
    // A positive whileQuestHeld runs the step only while that quest is held, a negative one only
    // while it is not. The first run therefore only raises the global, and the second, with quest
    // 2 held, gives progress and the item and leaves the global at 1.
    json steps =
        json::array({{{"kind", "QuestProgress"}, {"id", 2}, {"amount", 1}, {"whileQuestHeld", 2}},
                     {{"kind", "GiveItem"}, {"id", 102}, {"amount", 1}, {"whileQuestHeld", 2}},
                     {{"kind", "AddGlobal"}, {"id", 1}, {"amount", 1}, {"whileQuestHeld", -2}}});
    Load({QuestDb(), Player(), Obj("Ev", {}, {{{"type", "ScriptedEvent"}, {"steps", steps}}})});
    auto& ev = tw.Get<ScriptedEvent>("Ev");
    ev.Activate(&tw.Obj("Player"));
    EXPECT_EQ(Bag().ItemQuantity(102), 0);
    EXPECT_EQ(RpgGlobals::globalInt[1], 1);
    Log().AddQuest(2);
    ev.Activate(nullptr);  // the same player as before
    EXPECT_EQ(Log().Progress(2), 1);
    EXPECT_EQ(Bag().ItemQuantity(102), 1);
    EXPECT_EQ(RpgGlobals::globalInt[1], 1);
}

TEST_F(Toolkit, TheSaveKeepsQuestsBagAndCountersAndAResetForgetsThem) {
    Load({QuestDb(), Player()});
    Log().AddQuest(2);
    Log().SetProgress(2, 1);
    Log().SetProgress(1, 11);
    Bag().AddItem(101, 2);
    Bag().cash = 70;
    RpgGlobals::eventVar[3] = 4;
    RpgSave::Save(tw.store, tw.Obj("Player"));

    // Event variables live outside the scene, so a reload would not show whether the save brings
    // this one back.
    RpgGlobals::eventVar[3] = 0;
    Load({QuestDb(), Player()});
    // The new scene starts without the quest, so what is found after RpgSave::Load came from the
    // store.
    EXPECT_FALSE(Log().Holds(2));
    RpgSave::Load(tw.store, tw.Obj("Player"));
    EXPECT_TRUE(Log().Holds(2));
    EXPECT_EQ(Log().Progress(2), 1);
    // Quest 1 was never added to the log: raw progress is saved for quests that are not held too.
    EXPECT_EQ(Log().Progress(1), 11);
    EXPECT_EQ(Bag().ItemQuantity(101), 2);
    EXPECT_EQ(Bag().cash, 70);
    EXPECT_EQ(RpgGlobals::eventVar[3], 4);

    tw.store.SetInt("RpgQuestSlotSize", 1'000'000'000);  // a damaged value cannot eat memory
    RpgSave::Load(tw.store, tw.Obj("Player"));
    // The slot count read from the store is capped at 1000.
    EXPECT_EQ(Log().questSlot.size(), 1000u);

    RpgGlobals::freezeAll = true;
    // Clears the saved values and the globals in memory together, so a stale counter or freeze
    // cannot reach the next game.
    GameData::DeleteAllProgress(tw.store);
    EXPECT_EQ(RpgGlobals::eventVar[3], 0);
    EXPECT_FALSE(RpgGlobals::freezeAll);
    Load({QuestDb(), Player()});
    RpgSave::Load(tw.store, tw.Obj("Player"));
    EXPECT_FALSE(Log().Holds(2));
    EXPECT_EQ(Log().questSlot.size(), 10u) << "no save: the scene's log as it was";
}

}  // namespace
}  // namespace dog

namespace dog {
namespace {

using namespace dog::test;

TEST_F(RpgTest, TheOrbitCameraFollowsShakesAndHoldsWhenFrozen) {
    json cam = Obj("Cam", {}, {{{"type", "OrbitCamera"}, {"target", Ref_("Player")}}});
    Load({QuestDb(), Player(), cam});
    auto& c = tw.Get<OrbitCamera>("Cam");
    tw.Step();
    // A copy of the resting position, which the checks below compare with after the camera has
    // moved.
    const glm::vec3 rest = tw.Obj("Cam").transform().position();
    EXPECT_NEAR(glm::distance(rest, glm::vec3(0, 2, -34)), 0.0f, 1e-4f) << "4 m behind, 2 m up";
    c.Shake(0.5f);
    tw.Step();
    EXPECT_GT(glm::distance(tw.Obj("Cam").transform().position(), rest), 0.0f);
    tw.StepSeconds(0.4);  // the 0.3 s shake is over
    // The timer may run a little below zero on its last step, so zero or less counts as finished.
    EXPECT_LE(c.shakeLeft(), 0.0f);
    EXPECT_NEAR(glm::distance(tw.Obj("Cam").transform().position(), rest), 0.0f, 1e-4f);

    RpgGlobals::freezeCam = true;
    // The player moves 10 to the side while the camera is frozen; once released, the camera
    // catches up in a single step.
    tw.Obj("Player").transform().SetPosition({10, 0, -30});
    tw.Step();
    EXPECT_NEAR(glm::distance(tw.Obj("Cam").transform().position(), rest), 0.0f, 1e-4f);
    RpgGlobals::freezeCam = false;
    tw.Step();
    EXPECT_NEAR(tw.Obj("Cam").transform().position().x, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace dog
