// The character status's ties to the dog levels: health bars, the player's
// death failing the level, enemy deaths and the cat's hits counting goals, and
// the damage formula they all go through.
#include <gtest/gtest.h>

#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/RpgFixture.h"
#include "rpg/ai/AiNavMesh.h"
#include "rpg/combat/CharacterStatusC.h"

namespace dog {
namespace {

using namespace dog::test;

constexpr int kGoals = 5;  // every level's goal count in this arena

// Builds one combatant: a unit box collider and a CharacterStatusC whose defence defaults to 0.
// Keys in status overwrite that default, so a test can pass its own def, and extra components are
// appended after the status.
json Fighter(const std::string& id, const char* tag, glm::vec3 pos, json status = {},
             json extra = json::array()) {
    json s = {{"type", "CharacterStatusC"}, {"def", 0}};
    // The default argument is a null json, not an empty object, so the merge is skipped when a
    // caller passes no keys.
    if (status.is_object())
        for (auto& [k, v] : status.items()) s[k] = v;
    json comps = {{{"type", "BoxCollider"}, {"size", Vec({1, 1, 1})}}, s};
    for (auto& c : extra) comps.push_back(c);
    json o = Obj(id, pos, comps);
    o["tag"] = tag;
    return o;
}

class StatusHooks : public RpgTest {
  protected:
    // Level `levelid` is being played; the HUD has a bar for the player and one for the foe.
    void Arena(int levelid, json objects) {
        // Both settings go into the store before the load, so the level is already chosen when the
        // scene's components come up.
        tw.store.SetInt(keys::Tutorial, 1);
        tw.store.SetInt(keys::CurrentLevel, levelid);
        json info = json::array();
        // Eleven equal entries keep Goals() in range for levels 0 to 10 and give each the same
        // starting count.
        for (int i = 0; i < 11; ++i) info.push_back({{"target", kGoals}});
        objects.push_back(Obj("GM", {}, {{{"type", "GameManager"}, {"levelinfo", info}}}));
        // Failed and FoeBar start inactive, so a test that finds one active knows the code under
        // test switched it on.
        objects.push_back(
            Obj("HUD", {}, {{{"type", "GUIManager"}, {"FailedPanel", Ref_("Failed")}}}, true,
                {Obj("Failed", {}, {}, false), Obj("PlayerBar", {}, {{{"type", "Image"}}}),
                 Obj("FoeBar", {}, {}, false, {Obj("FoeFill", {}, {{{"type", "Image"}}})})}));
        objects.push_back(Obj("Body"));
        // The Corpse template is what a foe's deathBody refers to; no Corpse object stands in the
        // scene until one is made from it.
        tw.Load(
            json{{"objects", std::move(objects)}, {"templates", {{"Corpse", {{"name", "Corpse"}}}}}}
                .dump());
        // One step runs before a test looks at anything, so the starting fill and Tempvalue are
        // already set.
        tw.Step();
    }
    // The target is a countdown: a counted goal lowers it, so one goal turns 5 into 4.
    int Goals() { return GameManager::instance->levelinfo[GameManager::instance->levelid].target; }
    CharacterStatusC& S(const char* path) { return tw.Get<CharacterStatusC>(path); }
    float Fill(const char* path) { return tw.Get<Image>(path).fillAmount(); }
    bool Alive(const char* path) { return tw.world.FindByPath(path) != nullptr; }
    // The dog stands at z -20, clear of the foes at z 0, so no contact adds damage a test did not
    // ask for.
    json PlayerDog(json status = {}) {
        json s = {{"healthImage", Ref_("PlayerBar", "Image")}, {"health", 80}, {"maxHealth", 80}};
        for (auto& [k, v] : status.items()) s[k] = v;
        return Fighter("Dog", "Player", {0, 0, -20}, s);
    }
    // Every foe points at the same bar and fill. Without deathBody the key is left out altogether,
    // which is the case the missing-body message covers.
    json Foe(const std::string& id, glm::vec3 pos, bool deathBody = true) {
        json s = {{"health", 50},
                  {"maxHealth", 50},
                  {"healthImage", Ref_("FoeFill", "Image")},
                  {"EnemyHealthBar", Ref_("FoeBar")}};
        if (deathBody) s["deathBody"] = {{"template", "Corpse"}};
        return Fighter(id, "Enemy", pos, s);
    }
};

TEST_F(StatusHooks, BarsStartFullAndShowHealthOverStartingHealth) {
    Arena(3, {PlayerDog(), Foe("Foe", {5, 0, 0})});
    EXPECT_FLOAT_EQ(S("Dog").Tempvalue, 80);
    EXPECT_FLOAT_EQ(Fill("HUD/PlayerBar"), 1.0f);
    EXPECT_FALSE(tw.Obj("HUD/FoeBar").activeSelf()) << "hidden until first hurt";
    // 80 - 20 leaves 60, and 60 / 80 is 0.75. The foe's 40 / 50 below gives 0.8 the same way.
    S("Dog").TakeDamage(20);
    EXPECT_FLOAT_EQ(Fill("HUD/PlayerBar"), 0.75f);
    S("Foe").TakeDamage(10);
    EXPECT_TRUE(tw.Obj("HUD/FoeBar").activeSelf());
    EXPECT_FLOAT_EQ(Fill("HUD/FoeBar/FoeFill"), 0.8f);
    // 60 + 40 is 100, above the starting 80; the ratio of 1.25 shows as a fill of 1.
    S("Dog").AddHealth(40);  // no cap
    EXPECT_EQ(S("Dog").health, 100);
    EXPECT_FLOAT_EQ(Fill("HUD/PlayerBar"), 1.0f) << "the fill is clamped, the health is not";
}

// The damage formula: (amount - defence) * element percent / 100, 1 when that is below 100.
TEST_F(StatusHooks, DamageFollowsDefenceAndElementTable) {
    struct Case {
        int amount, def, element, percent, expected;
    };
    // (30 - 10) * 150 / 100 is 30. The floor of 1 is reached three ways: defence above the amount
    // (5 - 10), a 0 percent element, and (30 - 29) * 99 = 99, just short of 100. Element 7 has no
    // table entry, so its 20 passes through unscaled.
    for (Case c : {Case{30, 10, 0, 100, 20}, Case{30, 10, 1, 150, 30}, Case{30, 10, 2, 50, 10},
                   Case{5, 10, 0, 100, 1}, Case{30, 10, 3, 0, 1}, Case{30, 29, 4, 99, 1},
                   Case{30, 10, 7, 50, 20}}) {
        // Each case loads a fresh arena, so health starts at 100 again; the reference to the
        // status must be fetched after that load.
        Arena(3, {PlayerDog({{"def", c.def}, {"health", 100}, {"maxHealth", 100}})});
        CharacterStatusC& s = S("Dog");
        if (c.element < 5) s.elementEffective[c.element] = c.percent;
        EXPECT_EQ(s.TakeDamage(c.amount, c.element), std::to_string(c.expected))
            << c.amount << " def " << c.def << " element " << c.element << " " << c.percent << "%";
        EXPECT_EQ(s.health, 100 - c.expected);
    }
}

TEST_F(StatusHooks, AutoGuardBlocksAboutItsChance) {
    Arena(3, {PlayerDog({{"autoGuard", 30}, {"health", 100000}, {"maxHealth", 100000}})});
    int guarded = 0;
    // TakeDamage returns the text to display, either the damage or "Guard", and each match adds 1.
    // A thousand hits of 10 take at most 10000 of the 100000 health, so the dog cannot die midway.
    for (int i = 0; i < 1000; ++i) guarded += S("Dog").TakeDamage(10) == "Guard";
    // 0..99 at most 30: 31 chances in 100.
    EXPECT_GT(guarded, 250);
    // The expected count is 310 with a standard deviation near 15, so both bounds lie about four
    // deviations away.
    EXPECT_LT(guarded, 370);
}

TEST_F(StatusHooks, ThePlayersDeathFailsTheLevelBeforeItsObjectGoes) {
    Arena(1, {PlayerDog()});
    S("Dog").TakeDamage(500);
    // Checked before the next step: the panel and the analytics event come from the killing
    // TakeDamage call itself, while the dog's object goes in the step that follows.
    EXPECT_TRUE(tw.Obj("HUD/Failed").activeSelf());
    EXPECT_EQ(tw.world.System<AnalyticsService>().Count("Level_Failed = 1"), 1);
    tw.Step();
    EXPECT_FALSE(Alive("Dog"));
    EXPECT_EQ(tw.store.GetInt(keys::Tutodeath), 1);
    EXPECT_EQ(Goals(), kGoals);
}

TEST_F(StatusHooks, AnEnemyDeathCountsOneGoalOnlyWithADeathBody) {
    Arena(3, {Foe("Foe", {5, 0, 0}), Foe("Bare", {8, 0, 0}, false)});
    CharacterStatusC& foe = S("Foe");
    // The first 100 already kills a foe with 50 health, but its object stays until the next step.
    // The three further hits must not count again, and the reference must not be used after that
    // step.
    for (int i = 0; i < 4; ++i) foe.TakeDamage(100);  // hits in its last frame
    EXPECT_EQ(Goals(), kGoals - 1);
    S("Bare").TakeDamage(100);
    EXPECT_EQ(Goals(), kGoals - 1);
    EXPECT_EQ(tw.console.Count("This Object didn't assign the Death Body"), 1);
    tw.Step();
    EXPECT_FALSE(Alive("Foe"));
    EXPECT_FALSE(Alive("Bare"));
    EXPECT_NE(tw.world.FindByName("Corpse"), nullptr);
    EXPECT_EQ(tw.store.GetInt(keys::Tutodeath), 1);
}

// Projectiles landing together: two foes die in one step, each counts once,
// however many bolts touch each of them.
TEST_F(StatusHooks, TwoDeathsInOneStepCountTwoGoals) {
    json bolts = json::array();
    for (int i = 0; i < 3; ++i)
        for (float x : {5.0f, -5.0f}) {
            // Kinematic and without gravity, the bolts stay on the foe they start on. Each carries
            // 60 attack against 50 health, so a single one kills and the other two touch a foe
            // that is already dead.
            bolts.push_back(
                Obj("Bolt", {x, 0, 0},
                    {{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                     {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                     {{"type", "AttackPart"}, {"atk", 60}, {"penetrate", true}}}));
            // The six bolts share a name, so each gets its own id, such as Bolt0R and Bolt0L.
            bolts.back()["id"] = "Bolt" + std::to_string(i) + (x > 0 ? "R" : "L");
        }
    json objects = {Foe("A", {5, 0, 0}), Foe("B", {-5, 0, 0})};
    for (auto& b : bolts) objects.push_back(b);
    Arena(3, objects);
    // Arena has already run one step with the bolts overlapping; two more leave time for the hits
    // to land and the dead objects to go.
    tw.Step(2);
    EXPECT_FALSE(Alive("A"));
    EXPECT_FALSE(Alive("B"));
    EXPECT_EQ(Goals(), kGoals - 2);
}

TEST_F(StatusHooks, TheCatStopsAndCountsAGoalPerHitOnlyInItsLevels) {
    struct Case {
        int level;
        bool stops;
    };
    for (Case c : {Case{2, true}, Case{3, false}, Case{6, true}, Case{9, true}, Case{1, false}}) {
        json cat = Fighter("Cat", "Enemy", {3, 0, 0}, {{"health", 100}, {"maxHealth", 100}},
                           {{{"type", "AiNavMesh"}}});
        // The name comes from the class constant, so the scene and the lookup below follow it if
        // it changes.
        cat["name"] = CharacterStatusC::kCatName;
        Arena(c.level, {cat});
        CharacterStatusC& s =
            *tw.world.FindByName(CharacterStatusC::kCatName)->GetComponent<CharacterStatusC>();
        s.TakeDamage(10);
        // Damage applies in every listed level, 100 - 10; only the stopping and the goal depend on
        // the level.
        EXPECT_EQ(s.health, 90) << c.level;
        EXPECT_EQ(!s.enabled(), c.stops) << c.level;
        EXPECT_EQ(!s.GetComponent<AiNavMesh>()->enabled(), c.stops) << c.level;
        EXPECT_EQ(Goals(), c.stops ? kGoals - 1 : kGoals) << c.level;
        EXPECT_EQ(tw.console.Count("Health Changed"), c.stops ? 1 : 0);
        s.TakeDamage(10);  // a switched-off status still feels the bite
        EXPECT_EQ(Goals(), c.stops ? kGoals - 2 : kGoals) << c.level;
        // The console outlives each Arena, so lines left from level 2 would break the count of 0
        // expected in level 3.
        tw.console.ClearCapture();
    }
}

}  // namespace
}  // namespace dog
