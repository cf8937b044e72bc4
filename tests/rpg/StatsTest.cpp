// Stats that follow the level, pets, experience, placing the player in a map,
// teleporters and the game-over screen's restore from the settings store.
#include <gtest/gtest.h>

#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/rpg_toolkit/AllyBrain.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/PlayerCombat.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/SkillWindow.h"
#include "rpg/RpgFixture.h"
#include "rpg/data/BagWindowC.h"
#include "rpg/stats/GameOverC.h"
#include "rpg/stats/GameOverSpawnC.h"
#include "rpg/stats/PlayerSkillC.h"
#include "rpg/stats/SaveTempStatus.h"
#include "rpg/stats/SpawnPlayerC.h"
#include "rpg/stats/StatusParam.h"

namespace dog {
namespace {

using namespace dog::test;

// The stat is the sum of two separately truncated parts, so it can fall below the straight line
// between the blocks, while at both end levels the block's own number comes back. Adding first and
// dividing once would turn the flat case's 6 into 7, so the expected numbers pin the order of the
// arithmetic.
TEST(StatAtLevel, FollowsTheLineWithEachDivisionTruncated) {
    struct Case {
        int min, max, level, maxLevel, want;
    } cases[] = {
        {5, 500, 10, 100, 49},    // 4 + 45: one below the exact 49.95
        {5, 500, 1, 100, 5},      // level 1 is the minimum block
        {5, 500, 100, 100, 500},  // the top level is the maximum block
        {100, 1000, 2, 2, 1000}, {100, 1000, 1, 2, 100},
        {7, 7, 50, 100, 6},  // 3 + 3: truncation shows on a flat line
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatAtLevel(c.min, c.max, c.level, c.maxLevel), c.want)
            << c.min << ".." << c.max << " at " << c.level << "/" << c.maxLevel;
}

json Status(const std::string& id, const char* tag, glm::vec3 pos, json extra = json::array(),
            json status = json::object()) {
    // The collider and the status are components 0 and 1, and the extras follow from 2. The last
    // game-over test edits components[1] of a template built here, so this order must stay. Keys
    // in status replace the component's own.
    json s = {{"type", "CharacterStatus"}};
    for (auto& [k, v] : status.items()) s[k] = v;
    json comps = json::array({{{"type", "SphereCollider"}, {"radius", 0.4}}, s});
    for (auto& c : extra) comps.push_back(c);
    json o = Obj(id, pos, comps);
    o["tag"] = tag;
    return o;
}

json Blocks(json c, int maxLevel) {
    // The same two blocks serve the player's level stats and the summoned pet, so both reach the
    // same numbers at the same level, such as an attack of 49 at level 10.
    c["maxLevel"] = maxLevel;
    c["minStatus"] = {{"atk", 5},  {"def", 3},         {"matk", 4},
                      {"mdef", 2}, {"maxHealth", 100}, {"maxMana", 50}};
    c["maxStatus"] = {{"atk", 500},  {"def", 300},        {"matk", 400},
                      {"mdef", 200}, {"maxHealth", 9999}, {"maxMana", 999}};
    return c;
}

class StatsTest : public RpgTest {};

TEST_F(StatsTest, LevelStatsFillHealthAndFollowALevelUp) {
    Load({Status("Hero", "Player", {}, {Blocks({{"type", "AutoCalculateStatus"}}, 100)},
                 {{"level", 10}, {"maxExp", 100}})});
    auto& s = tw.Get<CharacterStatus>("Hero");
    EXPECT_EQ(s.atk, 49);
    EXPECT_EQ(s.totalAtk, 49);  // the totals were recomputed
    // The expected health comes from StatAtLevel, whose arithmetic is tested above. What is
    // checked here is that the right blocks and level reach it.
    EXPECT_EQ(s.maxHealth, StatAtLevel(100, 9999, 10, 100));
    // Health and mana are filled to the new maximum, so a player whose scene data gives neither
    // does not start out empty.
    EXPECT_EQ(s.health, s.maxHealth);
    EXPECT_EQ(s.mana, s.maxMana);

    // A granted 150 exp is one level up (100 needed); the stats follow at once.
    tw.Load(json{{"objects",
                  {Status("Hero", "Player", {}, {Blocks({{"type", "AutoCalculateStatus"}}, 100)},
                          {{"level", 10}, {"maxExp", 100}}),
                   Obj("Reward", {}, {{{"type", "GainEXPC"}, {"expGain", 150}}})}}}
                .dump());
    tw.Step();
    // The second load replaced the scene, so the reference s above no longer belongs to the
    // current Hero and the status has to be looked up again.
    auto& after = tw.Get<CharacterStatus>("Hero");
    EXPECT_EQ(after.level, 11);
    // 150 - 100 = 50 is carried over into level 11 and is not dropped at the level-up.
    EXPECT_EQ(after.exp, 50);
    EXPECT_EQ(after.atk, StatAtLevel(5, 500, 11, 100));
}

TEST_F(StatsTest, AMaxLevelBelowTwoChangesNothingAndSaysSoOnce) {
    Load({Status("Hero", "Player", {}, {Blocks({{"type", "AutoCalculateStatus"}}, 1)},
                 {{"atk", 77}})});
    // Loading has already tried the calculation once. Asking again shows that the attack still
    // stays at 77 and that the console keeps to one line.
    tw.world.SendMessage(tw.Obj("Hero"), "CalculateStatLv");
    EXPECT_EQ(tw.Get<CharacterStatus>("Hero").atk, 77);
    EXPECT_EQ(tw.console.Count("needs a maxLevel of 2 or more, not 1"), 1);
}

json Templates() {
    json pet = Status("Pup", "Ally", {}, {{{"type", "AllyBrain"}, {"followDistance", 1.0}}});
    // Status gives its object a fixed id. A template is copied at run time, and its copies would
    // share that id, so it is removed and tests find the copies by tag or reference.
    pet.erase("id");
    // The sizes matter to the restore tests: three bag slots, two equipment slots and two skill
    // shortcuts, all empty. Their expected vectors have these lengths.
    json player = Status("Dog", "Player", {},
                         {{{"type", "Inventory"},
                           {"weaponModel", Ref_("Stick")},
                           {"itemSlot", std::vector<int>(3, 0)},
                           {"itemQuantity", std::vector<int>(3, 0)},
                           {"equipment", std::vector<int>(2, 0)}},
                          {{"type", "QuestLog"}},
                          {{"type", "SkillWindow"},
                           {"skill", std::vector<int>(2, 0)},
                           {"skillListSlot", std::vector<int>(2, 0)}}});
    player.erase("id");
    // The stick is a child of the template so that weaponModel finds it within the copied player,
    // where the weapon test later checks that it is gone.
    player["children"] = json::array({Obj("Stick")});
    return {{"Pup", pet}, {"Dog", player}};
}

TEST_F(StatsTest, ASummonReplacesThePetWhichFollowsItsMasterAtItsLevel) {
    json summoner =
        Status("Hero", "Player", {0, 0, 0}, {{{"type", "PlayerCombat"}}}, {{"level", 10}});
    // The summoning object knows its master through the AttackPart's shooter. SpawnPetC beside it
    // creates the pet, and with autoSetLvStatus it sets the pet's stats from the blocks.
    auto summon = [](const std::string& id) {
        return Obj(id, {2, 0, 0},
                   {{{"type", "AttackPart"}, {"shooter", Ref_("Hero")}},
                    Blocks({{"type", "SpawnPetC"},
                            {"petPrefab", {{"template", "Pup"}}},
                            {"autoSetLvStatus", true}},
                           100)});
    };
    tw.Load(json{{"templates", Templates()}, {"objects", {summoner, summon("Call1")}}}.dump());
    tw.Step();
    auto& combat = tw.Get<PlayerCombat>("Hero");
    ASSERT_TRUE(combat.pet);
    SceneObject* first = combat.pet.get();
    // The master and the summoning object both stand at height 0, and the pet appears 0.3 above
    // that.
    EXPECT_NEAR(first->transform().position().y, 0.3f, 1e-5f);
    // The pet template sets no level or attack, so 49 can come from the blocks at the master's
    // level 10 and nowhere in the template.
    EXPECT_EQ(first->GetComponent<CharacterStatus>()->atk, 49);
    EXPECT_EQ(first->GetComponent<AllyBrain>()->master.get(), &tw.Obj("Hero"));
    EXPECT_EQ(tw.world.FindByName("Call1"), nullptr);  // the summoning object ends

    // A second summon kills the first pet.
    tw.Load(
        json{{"templates", Templates()}, {"objects", {summoner, summon("Call1"), summon("Call2")}}}
            .dump());
    tw.Step();
    // Two summons are in the scene, yet one ally remains. Counting by tag shows that the replaced
    // pet left the world and was not just dropped from PlayerCombat.
    EXPECT_EQ(tw.world.FindAllWithTag("Ally").size(), 1u);
    // The pet walks after its master and stops short of it.
    tw.Obj("Hero").transform().SetPosition({10, 0, 0});
    // Three seconds give the pet time to cover the distance to x = 10 and settle at its
    // followDistance of 1.
    tw.StepSeconds(3);
    SceneObject* pet = tw.Get<PlayerCombat>("Hero").pet.get();
    ASSERT_NE(pet, nullptr);
    // Multiplying by (1, 0, 1) drops the height, so the 0.3 the pet appeared at cannot add to the
    // measured distance.
    EXPECT_NEAR(
        glm::distance(pet->transform().position() * glm::vec3(1, 0, 1), glm::vec3(10, 0, 0)), 1.0f,
        0.05f);
}

TEST_F(StatsTest, APlayerIsCreatedAtTheArrivalPointOrHereAndItsPositionStored) {
    struct Case {
        const char* arrival;
        // With no arrival name, or one that no object bears, the player appears at the spawner's
        // own position (4, 0, 4). A known name gives that object's position.
        glm::vec3 want;
    } cases[] = {{"", {4, 0, 4}}, {"Gate", {-6, 0, 2}}, {"Nowhere", {4, 0, 4}}};
    for (const Case& c : cases) {
        // arrivalPoint is static and outlives a scene load, which is how a name set in one map
        // reaches the next. The spawner empties it once read, so an old name cannot steer a later
        // arrival.
        SpawnPlayerC::arrivalPoint = c.arrival;
        tw.Load(json{{"templates", Templates()},
                     {"objects",
                      {Obj("Spawn", {4, 0, 4},
                           {{{"type", "SpawnPlayerC"}, {"player", {{"template", "Dog"}}}}}),
                       Obj("Gate", {-6, 0, 2})}}}
                    .dump());
        tw.Step();
        SceneObject* p = tw.world.FindWithTag("Player");
        ASSERT_NE(p, nullptr) << c.arrival;
        EXPECT_EQ(p->transform().position(), c.want) << c.arrival;
        // Placing the player also stores the position. The game-over restore reads these same
        // keys, so this is where a retry will put the player.
        EXPECT_FLOAT_EQ(tw.store.GetFloat("PlayerX"), c.want.x) << c.arrival;
        EXPECT_FLOAT_EQ(tw.store.GetFloat("PlayerZ"), c.want.z) << c.arrival;
        EXPECT_TRUE(SpawnPlayerC::arrivalPoint.empty());
        EXPECT_TRUE(tw.world.System<Input>().cursorLocked());
    }
}

TEST_F(StatsTest, APlayerAlreadyThereMovesToItsSpawnPointUnlessASaveIsRestored) {
    struct Case {
        const char* point;
        bool loading;
        // An existing player goes to the point its own status names. Unlike a created player, it
        // stays at (1, 0, 1) when that name is unknown instead of moving to the spawner, and a
        // restored save also leaves it in place.
        glm::vec3 want;
    } cases[] = {
        {"Gate", false, {-6, 0, 2}}, {"Nowhere", false, {1, 0, 1}}, {"Gate", true, {1, 0, 1}}};
    for (const Case& c : cases) {
        SpawnPlayerC::onLoadGame = c.loading;
        tw.Load(json{{"templates", Templates()},
                     {"objects",
                      {Status("Hero", "Player", {1, 0, 1}, {}, {{"spawnPointName", c.point}}),
                       Obj("Spawn", {4, 0, 4},
                           {{{"type", "SpawnPlayerC"}, {"player", {{"template", "Dog"}}}}}),
                       Obj("Gate", {-6, 0, 2})}}}
                    .dump());
        tw.Step();
        // The spawner has a player template here as well, so a count of one shows that it moved
        // the existing player and did not create a second.
        EXPECT_EQ(tw.world.FindAllWithTag("Player").size(), 1u);
        EXPECT_EQ(tw.Obj("Hero").transform().position(), c.want) << c.point << c.loading;
        EXPECT_FLOAT_EQ(tw.store.GetFloat("PlayerX"), c.want.x);
        // The flag is static and is cleared after one use; left set, it would keep the player from
        // its spawn point on the next map.
        EXPECT_FALSE(SpawnPlayerC::onLoadGame);
    }
}

TEST_F(StatsTest, ATownDogTakesTheTeleportersPointAndLeavesItsGroupWhereItIs) {
    // The town's dogs sit under one untagged group and have no spawn point of
    // their own after a scene change: the dog moves, the group stays.
    SpawnPlayerC::onLoadGame = false;
    SpawnPlayerC::arrivalPoint = "Gate";
    json group = Obj("Dogs", {10, 0, 0}, {});
    group["children"] = json::array({Status("Hero", "Player", {1, 0, 1})});
    tw.Load(json{
        {"templates", Templates()},
        {"objects",
         {group, Obj("Spawn", {4, 0, 4}, {{{"type", "SpawnPlayerC"}}}), Obj("Gate", {-6, 0, 2})}}}
                .dump());
    tw.Step();
    // The group stays at x = 10 and the dog still lands on (-6, 0, 2) in world space. Moving the
    // root object instead would shift the group, and with it whatever else it holds.
    EXPECT_EQ(tw.Obj("Dogs").transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(tw.Obj("Dogs/Hero").transform().position(), glm::vec3(-6, 0, 2));
    // The arrival name is written into the dog's status, which began without one, so it becomes
    // the dog's own spawn point.
    EXPECT_EQ(tw.Get<CharacterStatus>("Dogs/Hero").spawnPointName, "Gate");
    EXPECT_FLOAT_EQ(tw.store.GetFloat("PlayerX"), -6.0f);
    EXPECT_TRUE(SpawnPlayerC::arrivalPoint.empty());
}

TEST_F(StatsTest, ATeleporterNamesTheArrivalAndIgnoresAMountedPlayerUnlessAllowed) {
    for (bool allow : {false, true}) {
        // The frozen flag is what marks the player as mounted here. Both rounds set it, so the
        // outcome differs by allowMountEnter alone.
        RpgGlobals::freezePlayer = true;
        // Static state survives the reload. Without clearing it, a name left from elsewhere could
        // pass for this round's result.
        SpawnPlayerC::arrivalPoint.clear();
        Load(
            {Status("Hero", "Player", {0, 0, -5}, {{{"type", "Rigidbody"}, {"isKinematic", true}}}),
             Obj("Gate", {},
                 {BoxTrigger({2, 2, 2}),
                  {{"type", "TeleporterC"},
                   {"teleportToMap", "Test"},
                   {"spawnPointName", "East"},
                   {"allowMountEnter", allow}}})});
        // The player is loaded at z = -5, outside the volume, and moved in afterwards, so that the
        // teleporter sees an entry during the following steps.
        tw.Obj("Hero").transform().SetPosition({0, 0, 0});
        tw.Step(3);
        EXPECT_EQ(SpawnPlayerC::arrivalPoint, allow ? "East" : "") << allow;
        EXPECT_EQ(tw.Get<CharacterStatus>("Hero").spawnPointName, allow ? "East" : "") << allow;
    }
    RpgGlobals::freezePlayer = false;
}

class GameOverTest : public RpgTest {
  protected:
    RecordingGui gui{tw.world.time()};
    // Sets out a game-over object with a 3 s delay and the Dog template as the player to bring
    // back. Values for the store have to be written before the retry, and gameOver can replace
    // keys of the component.
    void LoadFallen(json extra = json::array(), json gameOver = json::object()) {
        json g = {{"type", "GameOverC"}, {"delay", 3.0}, {"player", {{"template", "Dog"}}}};
        for (auto& [k, v] : gameOver.items()) g[k] = v;
        json objects = {Obj("GameOver", {0, 0, 0}, {g})};
        for (auto& o : extra) objects.push_back(o);
        tw.Load(json{{"templates", Templates()}, {"objects", objects}}.dump());
        // The recording gui is handed over after the load and before the first step, so the first
        // frame drawn is already recorded.
        tw.world.SetGui(&gui);
        tw.Step();
    }
    // Waits past the 3 s delay, then has the next drawn Retry button report a press, which takes a
    // further frame to act on. A failed ASSERT returns from this helper but not from the calling
    // test, so callers check again that a player exists.
    void Retry() {
        tw.StepSeconds(3.1);
        ASSERT_NE(gui.Find(GuiItem::Kind::Button, "Retry"), nullptr);
        gui.PressNext("Retry");
        tw.Step(2);
    }
};

TEST_F(GameOverTest, WithNothingStoredRetryBringsBackABarePlayerAtTheOrigin) {
    LoadFallen();
    tw.StepSeconds(2.9);
    EXPECT_EQ(gui.Find(GuiItem::Kind::Box, "Game Over"), nullptr);  // not before the delay
    Retry();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    // The absent position reads as (0, 0, 0), and the restore sets the player 0.2 above the stored
    // height.
    EXPECT_NEAR(p->transform().position().y, 0.2f, 1e-5f);
    auto* s = p->GetComponent<CharacterStatus>();
    // Absent keys come back as 0 and are written over the new player's values. Level and maximum
    // health are therefore 0 and both quest tables are empty.
    EXPECT_EQ(s->level, 0);
    EXPECT_EQ(s->maxHealth, 0);
    EXPECT_TRUE(p->GetComponent<QuestLog>()->questProgress.empty());
    EXPECT_TRUE(p->GetComponent<QuestLog>()->questSlot.empty());
    EXPECT_EQ(tw.world.FindByName("GameOver"), nullptr);
}

TEST_F(GameOverTest, RetryRestoresPositionStatsBagQuestsAndSkillsFromTheStore) {
    SettingsStore& st = tw.store;
    // Height 1.0 is stored and 1.2 expected below, because the restore lifts the player by 0.2.
    st.SetFloat("PlayerX", 3.0f), st.SetFloat("PlayerY", 1.0f), st.SetFloat("PlayerZ", -2.0f);
    st.SetInt("TempPlayerLevel", 7), st.SetString("TempName", "Rex");
    st.SetInt("TempPlayerATK", 40), st.SetInt("TempPlayerMaxHP", 250),
        st.SetInt("TempPlayerMaxMP", 60);
    // The number in the key is the slot index: item 4, two of it, goes to the second slot, and
    // slots with no stored key restore as 0.
    st.SetInt("TempCash", 90), st.SetInt("TempItem1", 4), st.SetInt("TempItemQty1", 2);
    st.SetInt("TempEquipm0", 8), st.SetInt("TempWeaEquip", 12), st.SetInt("TempArmoEquip", 3);
    // The table size is stored apart from its entries. Size 3 with only entry 2 written gives {0,
    // 0, 11}, and a slot table of size 1 gives {2}.
    st.SetInt("TempQuestSize", 3), st.SetInt("TempQuestp2", 11);
    st.SetInt("TempQuestSlotSize", 1), st.SetInt("TempQuestslot0", 2);
    // TempSkillList holds the learned skills and TempSkill the shortcuts. Skill 5 is in both and
    // returns; skill 9 is missing from the learned list, so its shortcut comes back as 0.
    st.SetInt("TempSkillList0", 5), st.SetInt("TempSkill0", 5), st.SetInt("TempSkill1", 9);
    // Damaged values: each restores as its default with one line.
    st.SetString("TempPlayerDEF", "lots"), st.SetInt("TempPlayerMATK", -3);
    LoadFallen();
    Retry();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().position(), glm::vec3(3.0f, 1.2f, -2.0f));
    auto* s = p->GetComponent<CharacterStatus>();
    EXPECT_EQ(s->level, 7);
    EXPECT_EQ(s->characterName, "Rex");
    EXPECT_EQ(s->atk, 40);
    // The test stores no current health or mana. Both are filled from the stored maximums, 250 and
    // 60.
    EXPECT_EQ(s->health, 250);
    EXPECT_EQ(s->maxHealth, 250);
    EXPECT_EQ(s->mana, 60);
    EXPECT_EQ(s->def, 0);
    EXPECT_EQ(s->matk, 0);
    EXPECT_EQ(tw.console.Count("stored 'TempPlayerDEF' is not a whole number"), 1);
    EXPECT_EQ(tw.console.Count("stored 'TempPlayerMATK' is out of range"), 1);
    auto* bag = p->GetComponent<Inventory>();
    EXPECT_EQ(bag->cash, 90);
    EXPECT_EQ(bag->itemSlot, (std::vector<int>{0, 4, 0}));
    EXPECT_EQ(bag->itemQuantity, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(bag->equipment, (std::vector<int>{8, 0}));  // the restore's slot lies outside the bag
    EXPECT_EQ(bag->weaponEquip, 12);
    EXPECT_EQ(bag->armorEquip, 3);
    auto* log = p->GetComponent<QuestLog>();
    EXPECT_EQ(log->questProgress, (std::vector<int>{0, 0, 11}));
    EXPECT_EQ(log->questSlot, (std::vector<int>{2}));
    auto* skills = p->GetComponent<SkillWindow>();
    EXPECT_EQ(skills->skill, (std::vector<int>{5, 0}));  // 9 is not learned
    EXPECT_FALSE(tw.world.System<Input>().cursorVisible());
}

TEST_F(GameOverTest, ANegativeTableSizeRestoresAnEmptyTable) {
    // The size is checked before the table is built. A negative int converted to a container's
    // unsigned size would become a huge number.
    tw.store.SetInt("TempQuestSize", -4);
    LoadFallen();
    Retry();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GetComponent<QuestLog>()->questProgress.empty());
    EXPECT_EQ(tw.console.Count("stored 'TempQuestSize' is out of range (-4)"), 1);
}

TEST_F(GameOverTest, APlayerStillThereIsLeftAloneAndOnlyTheMenuGoes) {
    // The store is empty and the template is set, so a restore that ran regardless would show up
    // as a second player or as Hero at level 0. The menu starts inactive, which lets the test see
    // it being opened.
    LoadFallen(
        {Status("Hero", "Player", {5, 0, 5}, {}, {{"level", 3}}), Obj("Menu", {}, {}, false)},
        {{"canVasUI", Ref_("Menu")}});
    tw.StepSeconds(3.1);
    EXPECT_TRUE(tw.Obj("Menu").activeSelf());  // the canvas menu, not the immediate one
    EXPECT_EQ(gui.Find(GuiItem::Kind::Button, "Retry"), nullptr);
    // With a canvas menu there is no immediate Retry button to press, so the test calls the
    // operation itself.
    tw.world.CallOp(tw.Get<GameOverC>("GameOver"), "LoadData");
    tw.Step();
    EXPECT_EQ(tw.world.FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(tw.Get<CharacterStatus>("Hero").level, 3);
    EXPECT_EQ(tw.world.FindByName("Menu"), nullptr);
    EXPECT_EQ(tw.world.FindByName("GameOver"), nullptr);
}

TEST_F(GameOverTest, NoStoredWeaponTakesTheShownWeaponAway) {
    // Here 0 is stored outright, meaning no weapon. The new player still arrives with the
    // template's stick, which the restore has to remove both from the bag's reference and from the
    // children.
    tw.store.SetInt("TempWeaEquip", 0);
    LoadFallen();
    Retry();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetComponent<Inventory>()->weaponEquip, 0);
    EXPECT_FALSE(p->GetComponent<Inventory>()->weaponModel);
    EXPECT_TRUE(p->children().empty());  // the stick in its mouth is gone
}

// Each stored restore value that is missing, of another type or out of range
// comes back as the absent value; the damaged ones say so in one line each.
struct TempCase {
    const char* key;
    // Selects which of i, f and s goes into the store; Absent writes nothing. The stored type
    // counts as much as the value, so the int 7 under PlayerX is refused although it is a number.
    enum { Absent, Int, Float, Text } kind;
    int i = 0;
    float f = 0;
    const char* s = "";
    const char* field;  // what the restored player shows
    const char* want;
    // Part of the expected line, without the key, which the test checks separately.
    const char* line;  // the log line, or "" for none
};

// A parameterised test builds a new fixture for each case, so the store holds at most the one
// value under test and the console counts belong to that value.
class TempKeyTest : public RpgTest, public ::testing::WithParamInterface<TempCase> {};

// Turns one restored field into text so that a single string column can hold what is expected of
// numbers, names and pairs. An unknown field gives "?", which no case expects, so a misspelt field
// name fails instead of passing unseen.
std::string Restored(SceneObject& p, const std::string& field) {
    auto* s = p.GetComponent<CharacterStatus>();
    if (field == "level") return std::to_string(s->level);
    if (field == "name") return s->characterName;
    // Current and maximum health are joined, so "0/0" shows that a refused maximum leaves neither
    // of them at the damaged value.
    if (field == "health") return std::to_string(s->health) + "/" + std::to_string(s->maxHealth);
    // The cast drops the fraction; the cases expect 0, and this avoids the decimals that to_string
    // would print for a float.
    if (field == "x") return std::to_string(static_cast<int>(p.transform().position().x));
    if (field == "quests") return std::to_string(p.GetComponent<QuestLog>()->questProgress.size());
    if (field == "qty0") return std::to_string(p.GetComponent<Inventory>()->itemQuantity[0]);
    return "?";
}

TEST_P(TempKeyTest, RestoresASoundValueAndSaysWhyOnce) {
    const TempCase& c = GetParam();
    SettingsStore& st = tw.store;
    switch (c.kind) {
        case TempCase::Absent:
            break;
        case TempCase::Int:
            st.SetInt(c.key, c.i);
            break;
        case TempCase::Float:
            st.SetFloat(c.key, c.f);
            break;
        case TempCase::Text:
            st.SetString(c.key, c.s);
            break;
    }
    // With no delay and LoadData called directly, no gui or waiting is involved and just the
    // reading of the store is tested.
    json g = {{"type", "GameOverC"}, {"delay", 0.0}, {"player", {{"template", "Dog"}}}};
    tw.Load(json{{"templates", Templates()}, {"objects", {Obj("GameOver", {}, {g})}}}.dump());
    tw.Step();
    tw.world.CallOp(tw.Get<GameOverC>("GameOver"), "LoadData");
    tw.Step();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Restored(*p, c.field), c.want);
    const std::string mention = std::string("stored '") + c.key + "'";
    // The mention holds the key alone, so it catches a complaint of whatever kind about this
    // value. A sound or absent value, whose line is empty and starts with the null character, has
    // to stay silent.
    EXPECT_EQ(tw.console.Count(mention), *c.line ? 1 : 0);
    if (*c.line) {
        EXPECT_EQ(tw.console.Count(c.line), 1);
    }
}

// In the damaged cases the field reads the same as if the key were absent: 0, "0/0" or an empty
// name. Whole-number keys refuse text and a float such as 3.5, the name refuses an int, and sizes
// are bounded on both sides, with -1 and 5000 both out of range.
INSTANTIATE_TEST_SUITE_P(
    GameOver, TempKeyTest,
    ::testing::Values(
        TempCase{"TempPlayerLevel", TempCase::Absent, 0, 0, "", "level", "0", ""},
        TempCase{"TempPlayerLevel", TempCase::Int, 12, 0, "", "level", "12", ""},
        TempCase{"TempPlayerLevel", TempCase::Text, 0, 0, "ten", "level", "0",
                 "is not a whole number"},
        TempCase{"TempPlayerLevel", TempCase::Float, 0, 3.5f, "", "level", "0",
                 "is not a whole number"},
        TempCase{"TempPlayerLevel", TempCase::Int, -2, 0, "", "level", "0", "is out of range (-2)"},
        TempCase{"TempPlayerMaxHP", TempCase::Int, -50, 0, "", "health", "0/0",
                 "is out of range (-50)"},
        TempCase{"TempName", TempCase::Int, 5, 0, "", "name", "", "is not a text"},
        TempCase{"TempName", TempCase::Text, 0, 0, "Rex", "name", "Rex", ""},
        TempCase{"PlayerX", TempCase::Text, 0, 0, "far", "x", "0", "is not a number"},
        TempCase{"PlayerX", TempCase::Float, 0, 3e9f, "", "x", "0", "is out of range"},
        TempCase{"PlayerX", TempCase::Int, 7, 0, "", "x", "0", "is not a number"},
        TempCase{"TempQuestSize", TempCase::Int, 5000, 0, "", "quests", "0",
                 "is out of range (5000)"},
        TempCase{"TempQuestSize", TempCase::Text, 0, 0, "3", "quests", "0",
                 "is not a whole number"},
        TempCase{"TempItemQty0", TempCase::Int, -1, 0, "", "qty0", "0", "is out of range (-1)"}));

TEST_F(GameOverTest, WhatFellIsWhatRetryBringsBack) {
    // The status's death message keeps its state; the watcher sets out the
    // game-over screen where it fell; Retry restores it at the position stored
    // when it was placed, and the watcher follows the new player.
    json dog = Templates()["Dog"];
    // Index 1 is the status, since Status puts the collider first. On death it sends "SaveTemp" to
    // its object, where the SaveTempStatus added on the next line stores the state.
    dog["components"][1]["sendMsgWhenDead"] = "SaveTemp";
    dog["components"].push_back({{"type", "SaveTempStatus"}});
    json fallen = {{"name", "Fallen"},
                   {"components",
                    {{{"type", "GameOverC"}, {"delay", 1.0}, {"player", {{"template", "Dog"}}}}}}};
    // Hero is placed straight in the scene with no spawner to store its position, so the test
    // writes the position itself, well away from where Hero will fall.
    tw.store.SetFloat("PlayerX", 2.0f), tw.store.SetFloat("PlayerY", 0.0f),
        tw.store.SetFloat("PlayerZ", 9.0f);
    json hero = dog;
    // The template carries no id, so the copy standing in the scene needs one for the test to look
    // it up.
    hero["id"] = "Hero";
    hero["name"] = "Hero";
    hero["position"] = {30, 0, 30};
    json watch =
        Obj("Watch", {}, {{{"type", "GameOverSpawnC"}, {"gameOver", {{"template", "Fallen"}}}}});
    tw.Load(
        json{{"templates", {{"Dog", dog}, {"Fallen", fallen}}}, {"objects", {hero, watch}}}.dump());
    // While a player is present the watcher has to stay quiet, hence the check that no screen
    // exists before the fall.
    tw.Step(2);
    EXPECT_EQ(tw.world.FindByName("Fallen"), nullptr);
    auto& s = tw.Get<CharacterStatus>("Hero");
    // Health is set to 12 of 320 so that the 320 after the retry can be told apart from a value
    // merely carried over.
    s.level = 4, s.atk = 61, s.maxHealth = 320, s.health = 12, s.exp = 30;
    tw.Obj("Hero").GetComponent<Inventory>()->AddItem(3, 2);
    tw.Obj("Hero").GetComponent<QuestLog>()->questSlot = {5, 0};
    s.TakeDamage(1000);
    tw.Step(2);
    ASSERT_EQ(tw.world.FindWithTag("Player"), nullptr);
    // The player object is already gone, yet its level is in the store, so the state was saved
    // before the object was removed.
    EXPECT_EQ(tw.store.GetInt("TempPlayerLevel"), 4);
    SceneObject* fell = tw.world.FindByName("Fallen");
    ASSERT_NE(fell, nullptr);
    // The watcher stands at the origin, so (30, 0, 30) has to be the place where the player fell.
    EXPECT_EQ(fell->transform().position(), glm::vec3(30, 0, 30));
    tw.StepSeconds(1.1);
    tw.world.CallOp(*fell->GetComponent<GameOverC>(), "LoadData");
    tw.Step(2);
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    // The player returns to the stored position raised by 0.2 and not to where it fell.
    EXPECT_EQ(p->transform().position(), glm::vec3(2.0f, 0.2f, 9.0f));
    auto* back = p->GetComponent<CharacterStatus>();
    EXPECT_EQ(back->level, 4);
    EXPECT_EQ(back->atk, 61);
    EXPECT_EQ(back->exp, 30);
    EXPECT_EQ(back->health, 320);  // back on its feet
    EXPECT_EQ(p->GetComponent<Inventory>()->ItemQuantity(3), 2);
    EXPECT_EQ(p->GetComponent<QuestLog>()->questSlot, (std::vector<int>{5, 0}));
    // No complaint about a stored value means that what SaveTempStatus writes agrees in key, type
    // and range with what the restore reads.
    EXPECT_EQ(tw.console.Count("game over: stored"), 0);
    // A second fall sets out a second screen.
    back->TakeDamage(1000);
    tw.Step(2);
    EXPECT_NE(tw.world.FindByName("Fallen"), nullptr);
}

// A skill of the shortcut slots: its prefab is cast as the player's own attack,
// spending mana and cooling down; the widget names it or counts down.
TEST_F(StatsTest, AShortcutSkillSummonsAPetAndCoolsDown) {
    json pet = Templates()["Pup"];
    // The AttackPart names no shooter here, unlike in the summon test. The cast has to supply it,
    // which the check of the pet's master confirms.
    json call = {{"name", "Call"},
                 {"components",
                  {{{"type", "AttackPart"}},
                   {{"type", "SpawnPetC"}, {"petPrefab", {{"template", "Pup"}}}}}}};
    // Skills are addressed by index and 0 means an empty slot, so entry 0 is a blank and Call Pup
    // is skill 1.
    json skills = json::array({json::object(),
                               {{"skillName", "Call Pup"},
                                {"skillPrefab", {{"template", "Call"}}},
                                {"manaCost", 40},
                                {"coolDown", 5}}});
    json hero = Status("Hero", "Player", {0, 0, 0},
                       {{{"type", "PlayerCombat"}},
                        {{"type", "SkillWindow"}, {"skill", {1, 0}}, {"skillListSlot", {1, 0}}},
                        {{"type", "SkillDataC"}, {"skill", skills}}},
                       {{"mana", 100}});
    hero["children"] = json::array({Obj("Hud", {},
                                        {{{"type", "PlayerSkillC"},
                                          {"skillData", Ref_("Hero", "SkillDataC")},
                                          {"shortcuts", {Ref_("Slot0", "SkillShortCutUI")}}}}),
                                    Obj("Slot0", {},
                                        {{{"type", "SkillShortCutUI"},
                                          {"coolDownText", Ref_("Slot0", "Text")},
                                          {"coolDownBackground", Ref_("Shade")}},
                                         {{"type", "Text"}}}),
                                    Obj("Shade", {}, {}, false)});
    tw.Load(json{{"templates", {{"Pup", pet}, {"Call", call}}}, {"objects", {hero}}}.dump());
    tw.Step();
    auto& caster = tw.Get<PlayerSkillC>("Hero/Hud");
    EXPECT_EQ(tw.Get<Text>("Hero/Slot0").text, "Call Pup");
    caster.UseSkill(0);
    tw.Step(2);
    auto* combat = tw.Obj("Hero").GetComponent<PlayerCombat>();
    ASSERT_TRUE(combat->pet);
    EXPECT_EQ(combat->pet->GetComponent<AllyBrain>()->master.get(), &tw.Obj("Hero"));
    // 100 - 40 = 60: the mana is spent by the cast itself, and the refused call below takes
    // nothing more.
    EXPECT_EQ(tw.Get<CharacterStatus>("Hero").mana, 60);
    // While the skill cools down the widget shows the remaining seconds in place of the name, with
    // the shade switched on; the name returns after 5.1 s.
    EXPECT_EQ(tw.Get<Text>("Hero/Slot0").text, "5");
    EXPECT_TRUE(tw.Obj("Hero/Shade").activeSelf());
    caster.UseSkill(0);  // cooling down
    EXPECT_EQ(tw.console.Count("Call Pup is cooling down"), 1);
    tw.StepSeconds(5.1);
    EXPECT_EQ(tw.Get<Text>("Hero/Slot0").text, "Call Pup");
    // This second cast leaves 60 - 40 = 20 mana. The call two frames later falls within the
    // cooldown, so the wait that follows is needed before the mana check can be what refuses.
    caster.UseSkill(0);
    tw.Step(2);
    caster.UseSkill(0);
    tw.StepSeconds(5.1);
    caster.UseSkill(0);  // 20 mana left
    EXPECT_EQ(tw.console.Count("not enough mana for Call Pup"), 1);
    EXPECT_EQ(tw.world.FindAllWithTag("Ally").size(), 1u);  // the new pup replaced the first
    caster.UseSkill(1);
    EXPECT_EQ(tw.console.Count("skill slot 1 is empty"), 1);
}

// The bag window names what the bag holds from the item data; crafting turns
// ingredients into the recipe's item or says what is missing.
TEST_F(StatsTest, TheBagWindowShowsItemsAndCraftsFromTheData) {
    // An item's id is its index in this list, with 0 kept blank for an empty slot: Biscuit is 1,
    // Water 2, Broth 3 and Old Bone 4. The bag and the recipe below use these ids.
    json usable = json::array({json::object(),
                               {{"itemName", "Biscuit"}, {"hpRecover", 50}},
                               {{"itemName", "Water"}},
                               {{"itemName", "Broth"}},
                               {{"itemName", "Old Bone"}, {"unusable", true}}});
    json recipes = json::array(
        {{{"itemName", "Broth"},
          {"ingredient", {{{"itemId", 4}, {"quantity", 1}}, {{"itemId", 2}, {"quantity", 1}}}},
          {"gotItem", {{"itemId", 3}, {"quantity", 1}}}}});
    json hero = Status("Hero", "Player", {0, 0, 0},
                       {{{"type", "Inventory"},
                         {"itemSlot", {1, 2, 4, 0}},
                         {"itemQuantity", {2, 1, 1, 0}},
                         {"equipment", {0}}},
                        {{"type", "ItemDataC"}, {"usableItem", usable}},
                        {{"type", "CraftingDataC"}, {"craftingData", recipes}}},
                       {{"health", 20}});
    json labels = json::array(), objs = json::array();
    for (int i = 0; i < 4; ++i) {
        // There is one label per bag slot, in slot order, so label i shows slot i.
        labels.push_back(Ref_("L" + std::to_string(i), "Text"));
        objs.push_back(Obj("L" + std::to_string(i), {}, {{{"type", "Text"}}}));
    }
    objs.push_back(Obj(
        "C0", {},
        {{{"type", "Text"}}, {{"type", "CraftingButton"}, {"itemNameText", Ref_("C0", "Text")}}}));
    objs.push_back(Obj("Win", {},
                       {{{"type", "BagWindowC"},
                         {"itemData", Ref_("Hero", "ItemDataC")},
                         {"craftingData", Ref_("Hero", "CraftingDataC")},
                         {"itemLabels", labels},
                         {"craftButtons", {Ref_("C0", "CraftingButton")}}}}));
    hero["children"] = objs;
    Load({hero});
    auto& win = tw.Get<BagWindowC>("Hero/Win");
    EXPECT_EQ(tw.Get<Text>("Hero/L0").text, "Biscuit x2");
    EXPECT_EQ(tw.Get<Text>("Hero/L2").text, "Old Bone x1");
    EXPECT_EQ(tw.Get<Text>("Hero/L3").text, "");
    // The button lists the ingredients by name in the recipe's order, looked up from their ids 4
    // and 2.
    EXPECT_EQ(tw.Get<Text>("Hero/C0").text, "Broth (1 Old Bone, 1 Water)");
    win.UseItem(0);
    // The Biscuit heals 20 + 50 = 70 and one is used up, so the label falls from x2 to x1 without
    // a step in between.
    EXPECT_EQ(tw.Get<CharacterStatus>("Hero").health, 70);
    EXPECT_EQ(tw.Get<Text>("Hero/L0").text, "Biscuit x1");
    // The argument is a bag slot and not an item id: slot 2 holds item 4, the Old Bone. Being
    // unusable does not stop it from serving as an ingredient below.
    win.UseItem(2);
    EXPECT_EQ(tw.console.Count("Old Bone cannot be used"), 1);
    win.Craft(0);
    auto* bag = tw.Obj("Hero").GetComponent<Inventory>();
    EXPECT_EQ(bag->ItemQuantity(3), 1);
    EXPECT_EQ(bag->ItemQuantity(4), 0);
    EXPECT_EQ(bag->ItemQuantity(2), 0);
    // Both ingredients are gone now. The message names the first one missing in the recipe's
    // order, and the Broth count stays at 1, so a failed attempt gives nothing.
    win.Craft(0);
    EXPECT_EQ(tw.console.Count("Broth needs 1 Old Bone"), 1);
    EXPECT_EQ(bag->ItemQuantity(3), 1);
}

}  // namespace
}  // namespace dog
