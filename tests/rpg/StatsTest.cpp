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
#include "rpg/stats/GameOverC.h"
#include "rpg/stats/SpawnPlayerC.h"
#include "rpg/stats/StatusParam.h"

namespace dog {
namespace {

using namespace dog::test;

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
    json s = {{"type", "CharacterStatus"}};
    for (auto& [k, v] : status.items()) s[k] = v;
    json comps = json::array({{{"type", "SphereCollider"}, {"radius", 0.4}}, s});
    for (auto& c : extra) comps.push_back(c);
    json o = Obj(id, pos, comps);
    o["tag"] = tag;
    return o;
}

json Blocks(json c, int maxLevel) {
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
    EXPECT_EQ(s.maxHealth, StatAtLevel(100, 9999, 10, 100));
    EXPECT_EQ(s.health, s.maxHealth);
    EXPECT_EQ(s.mana, s.maxMana);

    // A granted 150 exp is one level up (100 needed); the stats follow at once.
    tw.Load(json{{"objects",
                  {Status("Hero", "Player", {}, {Blocks({{"type", "AutoCalculateStatus"}}, 100)},
                          {{"level", 10}, {"maxExp", 100}}),
                   Obj("Reward", {}, {{{"type", "GainEXPC"}, {"expGain", 150}}})}}}
                .dump());
    tw.Step();
    auto& after = tw.Get<CharacterStatus>("Hero");
    EXPECT_EQ(after.level, 11);
    EXPECT_EQ(after.exp, 50);
    EXPECT_EQ(after.atk, StatAtLevel(5, 500, 11, 100));
}

TEST_F(StatsTest, AMaxLevelBelowTwoChangesNothingAndSaysSoOnce) {
    Load({Status("Hero", "Player", {}, {Blocks({{"type", "AutoCalculateStatus"}}, 1)},
                 {{"atk", 77}})});
    tw.world.SendMessage(tw.Obj("Hero"), "CalculateStatLv");
    EXPECT_EQ(tw.Get<CharacterStatus>("Hero").atk, 77);
    EXPECT_EQ(tw.console.Count("needs a maxLevel of 2 or more, not 1"), 1);
}

json Templates() {
    json pet = Status("Pup", "Ally", {}, {{{"type", "AllyBrain"}, {"followDistance", 1.0}}});
    pet.erase("id");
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
    player["children"] = json::array({Obj("Stick")});
    return {{"Pup", pet}, {"Dog", player}};
}

TEST_F(StatsTest, ASummonReplacesThePetWhichFollowsItsMasterAtItsLevel) {
    json summoner =
        Status("Hero", "Player", {0, 0, 0}, {{{"type", "PlayerCombat"}}}, {{"level", 10}});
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
    EXPECT_NEAR(first->transform().position().y, 0.3f, 1e-5f);
    EXPECT_EQ(first->GetComponent<CharacterStatus>()->atk, 49);
    EXPECT_EQ(first->GetComponent<AllyBrain>()->master.get(), &tw.Obj("Hero"));
    EXPECT_EQ(tw.world.FindByName("Call1"), nullptr);  // the summoning object ends

    // A second summon kills the first pet.
    tw.Load(
        json{{"templates", Templates()}, {"objects", {summoner, summon("Call1"), summon("Call2")}}}
            .dump());
    tw.Step();
    EXPECT_EQ(tw.world.FindAllWithTag("Ally").size(), 1u);
    // The pet walks after its master and stops short of it.
    tw.Obj("Hero").transform().SetPosition({10, 0, 0});
    tw.StepSeconds(3);
    SceneObject* pet = tw.Get<PlayerCombat>("Hero").pet.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_NEAR(
        glm::distance(pet->transform().position() * glm::vec3(1, 0, 1), glm::vec3(10, 0, 0)), 1.0f,
        0.05f);
}

TEST_F(StatsTest, APlayerIsCreatedAtTheArrivalPointOrHereAndItsPositionStored) {
    struct Case {
        const char* arrival;
        glm::vec3 want;
    } cases[] = {{"", {4, 0, 4}}, {"Gate", {-6, 0, 2}}, {"Nowhere", {4, 0, 4}}};
    for (const Case& c : cases) {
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
        EXPECT_EQ(tw.world.FindAllWithTag("Player").size(), 1u);
        EXPECT_EQ(tw.Obj("Hero").transform().position(), c.want) << c.point << c.loading;
        EXPECT_FLOAT_EQ(tw.store.GetFloat("PlayerX"), c.want.x);
        EXPECT_FALSE(SpawnPlayerC::onLoadGame);
    }
}

TEST_F(StatsTest, ATeleporterNamesTheArrivalAndIgnoresAMountedPlayerUnlessAllowed) {
    for (bool allow : {false, true}) {
        RpgGlobals::freezePlayer = true;
        SpawnPlayerC::arrivalPoint.clear();
        Load(
            {Status("Hero", "Player", {0, 0, -5}, {{{"type", "Rigidbody"}, {"isKinematic", true}}}),
             Obj("Gate", {},
                 {BoxTrigger({2, 2, 2}),
                  {{"type", "TeleporterC"},
                   {"teleportToMap", "Test"},
                   {"spawnPointName", "East"},
                   {"allowMountEnter", allow}}})});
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
    void LoadFallen(json extra = json::array(), json gameOver = json::object()) {
        json g = {{"type", "GameOverC"}, {"delay", 3.0}, {"player", {{"template", "Dog"}}}};
        for (auto& [k, v] : gameOver.items()) g[k] = v;
        json objects = {Obj("GameOver", {0, 0, 0}, {g})};
        for (auto& o : extra) objects.push_back(o);
        tw.Load(json{{"templates", Templates()}, {"objects", objects}}.dump());
        tw.world.SetGui(&gui);
        tw.Step();
    }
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
    EXPECT_NEAR(p->transform().position().y, 0.2f, 1e-5f);
    auto* s = p->GetComponent<CharacterStatus>();
    EXPECT_EQ(s->level, 0);
    EXPECT_EQ(s->maxHealth, 0);
    EXPECT_TRUE(p->GetComponent<QuestLog>()->questProgress.empty());
    EXPECT_TRUE(p->GetComponent<QuestLog>()->questSlot.empty());
    EXPECT_EQ(tw.world.FindByName("GameOver"), nullptr);
}

TEST_F(GameOverTest, RetryRestoresPositionStatsBagQuestsAndSkillsFromTheStore) {
    SettingsStore& st = tw.store;
    st.SetFloat("PlayerX", 3.0f), st.SetFloat("PlayerY", 1.0f), st.SetFloat("PlayerZ", -2.0f);
    st.SetInt("TempPlayerLevel", 7), st.SetString("TempName", "Rex");
    st.SetInt("TempPlayerATK", 40), st.SetInt("TempPlayerMaxHP", 250),
        st.SetInt("TempPlayerMaxMP", 60);
    st.SetInt("TempCash", 90), st.SetInt("TempItem1", 4), st.SetInt("TempItemQty1", 2);
    st.SetInt("TempEquipm0", 8), st.SetInt("TempWeaEquip", 12), st.SetInt("TempArmoEquip", 3);
    st.SetInt("TempQuestSize", 3), st.SetInt("TempQuestp2", 11);
    st.SetInt("TempQuestSlotSize", 1), st.SetInt("TempQuestslot0", 2);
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
    tw.store.SetInt("TempQuestSize", -4);
    LoadFallen();
    Retry();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GetComponent<QuestLog>()->questProgress.empty());
    EXPECT_EQ(tw.console.Count("stored 'TempQuestSize' is out of range (-4)"), 1);
}

TEST_F(GameOverTest, APlayerStillThereIsLeftAloneAndOnlyTheMenuGoes) {
    LoadFallen(
        {Status("Hero", "Player", {5, 0, 5}, {}, {{"level", 3}}), Obj("Menu", {}, {}, false)},
        {{"canVasUI", Ref_("Menu")}});
    tw.StepSeconds(3.1);
    EXPECT_TRUE(tw.Obj("Menu").activeSelf());  // the canvas menu, not the immediate one
    EXPECT_EQ(gui.Find(GuiItem::Kind::Button, "Retry"), nullptr);
    tw.world.CallOp(tw.Get<GameOverC>("GameOver"), "LoadData");
    tw.Step();
    EXPECT_EQ(tw.world.FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(tw.Get<CharacterStatus>("Hero").level, 3);
    EXPECT_EQ(tw.world.FindByName("Menu"), nullptr);
    EXPECT_EQ(tw.world.FindByName("GameOver"), nullptr);
}

TEST_F(GameOverTest, NoStoredWeaponTakesTheShownWeaponAway) {
    tw.store.SetInt("TempWeaEquip", 0);
    LoadFallen();
    Retry();
    SceneObject* p = tw.world.FindWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetComponent<Inventory>()->weaponEquip, 0);
    EXPECT_FALSE(p->GetComponent<Inventory>()->weaponModel);
    EXPECT_TRUE(p->children().empty());  // the stick in its mouth is gone
}

}  // namespace
}  // namespace dog
