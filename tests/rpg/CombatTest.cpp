// Projectiles, sticky effects, heal-and-buff skills and damage zones, in a
// small arena: a shooter, enemies with the toolkit's status, walls.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <set>

#include "platform/engine/UiGraphics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/RpgFixture.h"
#include "rpg/combat/DelayBulletMove.h"
#include "rpg/combat/HealingSkillC.h"

namespace dog {
namespace {

using namespace dog::test;

// These are the templates that the scenes refer to by name. Number keeps its Text on a child
// called Label, so a popup's amount has to be looked up among its children. Glow is turned 45
// degrees, so a test can tell that a spawned copy keeps its template's rotation.
json Templates() {
    return {
        {"Spark", {{"name", "Spark"}}},
        {"Boom", {{"name", "Boom"}}},
        {"Number",
         {{"name", "Number"},
          {"children",
           json::array({{{"name", "Label"}, {"components", json::array({{{"type", "Text"}}})}}})}}},
        {"Glow", {{"name", "Glow"}, {"rotation", {0, 45, 0}}}}};
}

// Builds a character with a 1 by 2 by 1 box and a CharacterStatus. Keys in status are laid over
// that component, so a test names only what differs from the defaults. The tag decides which side
// the character is on.
json Character(const std::string& id, const char* tag, glm::vec3 pos, json status = {}) {
    json s = {{"type", "CharacterStatus"}};
    // The default argument is a null json and not an object, so the merge is skipped when the
    // caller passes nothing.
    if (status.is_object())
        for (auto& [k, v] : status.items()) s[k] = v;
    json o = Obj(id, pos, {{{"type", "BoxCollider"}, {"size", Vec({1, 2, 1})}}, s});
    o["tag"] = tag;
    return o;
}

// The wall is 4 m wide and high but only 0.5 m thick along z, so one placed at z = 5 has its near
// face at 4.75.
json Wall(glm::vec3 pos) {
    json o = Obj("Wall", pos, {{{"type", "BoxCollider"}, {"size", Vec({4, 4, 0.5f})}}});
    o["tag"] = "Wall";
    return o;
}

// A projectile object: kinematic body, trigger sphere, attack part, mover.
json Projectile(const std::string& id, glm::vec3 pos, json mover, json attack = {},
                glm::vec3 euler = {}) {
    // These are the attack defaults that the health checks rely on: atk 30 against a defence of 5
    // takes 25. The shooter is a reference to an object with the id Shooter, which Arena adds to
    // every scene it loads.
    json a = {{"type", "AttackPart"},
              {"atk", 30},
              {"shooterTag", "Player"},
              {"hitEffect", {{"template", "Spark"}}},
              {"shooter", Ref_("Shooter")}};
    if (attack.is_object())
        for (auto& [k, v] : attack.items()) a[k] = v;
    json o = Obj(id, pos,
                 {{{"type", "Rigidbody"}, {"useGravity", false}},
                  {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                  a,
                  mover});
    o["rotation"] = Vec(euler);
    return o;
}

class Combat : public RpgTest {
  protected:
    // Adds the Shooter that projectiles refer to, loads the scene and runs one frame. Projectiles
    // have therefore already lived one frame when a test starts its own timing.
    void Arena(json objects, glm::vec3 shooterAt = {}) {
        objects.push_back(Obj("Shooter", shooterAt));
        tw.Load(json{{"objects", std::move(objects)}, {"templates", Templates()}}.dump());
        tw.Step();
    }
    // Counts root objects with exactly this name. Something parented to another object is not
    // counted, so a riding effect has to be found by its path instead.
    int Count(const std::string& name) {
        int n = 0;
        for (SceneObject* o : tw.world.Roots()) n += o->name() == name;
        return n;
    }
    bool Alive(const char* path) { return tw.world.FindByPath(path) != nullptr; }
    CharacterStatus& Status(const char* path) { return tw.Get<CharacterStatus>(path); }
};

// ---- Movers ----

TEST_F(Combat, AProjectileFliesAlongItsOwnFrameForItsDuration) {
    struct Case {
        glm::vec3 euler, direction, expected;  // after 0.5 s at 20 m/s
    };
    // In half a second at 20 m/s the flight is 10 m, and relativeDirection is turned by the
    // object's own rotation. With a yaw of 90 degrees, local +z becomes world +x and local +x
    // becomes world -z, which gives the second and fourth rows.
    for (Case c :
         {Case{{0, 0, 0}, {0, 0, 1}, {0, 0, 10}}, Case{{0, 90, 0}, {0, 0, 1}, {10, 0, 0}},
          Case{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}}, Case{{0, 90, 0}, {1, 0, 0}, {0, 0, -10}}}) {
        Arena({Projectile("Bolt", {0, 0, 0},
                          {{"type", "BulletShotC"}, {"relativeDirection", Vec(c.direction)}}, {},
                          c.euler)});
        tw.StepSeconds(0.5);
        const glm::vec3 start = {0, 0, 0};
        const glm::vec3 moved = tw.Obj("Bolt").transform().position() - start;
        // one frame's flight of slack for where the first frame falls
        EXPECT_LT(glm::distance(moved, c.expected), 20.0f / 60.0f + 1e-3f)
            << c.euler.y << " " << c.direction.x;
        // Projectile() does not ask for a kinematic body, so this checks that the bolt has one
        // anyway.
        EXPECT_TRUE(tw.Get<Rigidbody>("Bolt").isKinematic);
        // Counting Arena's frame, the bolt is about 0.97 s old after this step and about 1.07 s
        // after the next, which brackets a default duration of one second.
        tw.StepSeconds(0.45);
        EXPECT_TRUE(Alive("Bolt"));
        tw.StepSeconds(0.1);
        EXPECT_FALSE(Alive("Bolt")) << "gone after its duration";
    }
}

TEST_F(Combat, AProjectileHitsTheFirstEnemyOnceAndEndsEvenWhenItsOwnerIsGone) {
    for (bool ownerGone : {false, true}) {
        // Friend stands at 3 m, Front at 6 m and Back at 8 m on the same line, so the bolt has to
        // pass an ally to reach the first enemy. The duration of 2 s outlasts the test, so a
        // missing bolt means it hit something and did not time out.
        Arena({Projectile("Bolt", {0, 0, 0}, {{"type", "BulletShotC"}, {"duration", 2.0}}),
               Character("Front", "Enemy", {0, 0, 6}), Character("Back", "Enemy", {0, 0, 8}),
               Character("Friend", "Ally", {0, 0, 3})});
        if (ownerGone) {
            // The shooter is removed before the bolt has reached anyone. The expectations are the
            // same in both passes, so neither the damage nor the choice of side may depend on the
            // shooter still existing.
            tw.world.Destroy(&tw.Obj("Shooter"));
            tw.Step();
        }
        tw.StepSeconds(1.0);
        EXPECT_FALSE(Alive("Bolt"));
        EXPECT_EQ(Status("Friend").health, 100) << "own side untouched";
        EXPECT_EQ(Status("Front").health, 100 - (30 - 5)) << "one hit, less defence";
        EXPECT_EQ(Status("Back").health, 100);
        EXPECT_EQ(Count("Spark"), 1);
    }
}

TEST_F(Combat, AWallStopsAProjectileAndSetsOffItsBomb) {
    for (bool bomb : {false, true}) {
        // The bolt flies along x = 0 and touches only the wall. Near stands 2 m from the wall's
        // centre, inside bombRadius 3, while Far is 9 m away. Near can therefore lose health only
        // through the bomb, which deals the same 30 - 5 as a direct hit.
        Arena({Projectile("Bolt", {0, 0, 0}, {{"type", "BulletShotC"}, {"duration", 2.0}},
                          {{"bombEnable", bomb},
                           {"bombRadius", 3.0},
                           {"bombEffect", {{"template", "Boom"}}}}),
               Wall({0, 0, 5}), Character("Near", "Enemy", {2, 0, 5}),
               Character("Far", "Enemy", {9, 0, 5})});
        tw.StepSeconds(0.5);
        EXPECT_FALSE(Alive("Bolt"));
        EXPECT_EQ(Count("Spark"), 1) << "the hit effect is left at the wall";
        EXPECT_EQ(Count("Boom"), bomb ? 1 : 0);
        EXPECT_EQ(Status("Near").health, bomb ? 75 : 100);
        EXPECT_EQ(Status("Far").health, 100);
    }
}

TEST_F(Combat, ALateProjectileWaitsThenFliesForItsDuration) {
    Arena({Projectile("Bolt", {0, 0, 0},
                      {{"type", "DelayBulletMove"}, {"delay", 1.0}, {"duration", 0.5}})});
    // With Arena's frame this is about 0.97 s, just short of the delay. The next 0.3 s leaves some
    // 0.27 s of flight, and the last 0.3 s ends near 1.57 s, past delay plus duration at 1.5 s.
    tw.StepSeconds(0.95);
    EXPECT_EQ(tw.Obj("Bolt").transform().position(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(tw.Get<DelayBulletMove>("Bolt").moving());
    tw.StepSeconds(0.3);
    EXPECT_TRUE(tw.Get<DelayBulletMove>("Bolt").moving());
    EXPECT_GT(tw.Obj("Bolt").transform().position().z, 3.0f);
    tw.StepSeconds(0.3);
    EXPECT_FALSE(Alive("Bolt")) << "delay + duration";
}

TEST_F(Combat, NothingFliesOrHurtsWhilePaused) {
    Arena({Projectile("Bolt", {0, 0, 0}, {{"type", "BulletShotC"}, {"duration", 2.0}}),
           Character("Front", "Enemy", {0, 0, 3})});
    // The position is read after Arena's frame, so it already includes any first movement, and the
    // pause has to hold the bolt exactly there.
    const glm::vec3 before = tw.Obj("Bolt").transform().position();
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(tw.Obj("Bolt").transform().position(), before);
    EXPECT_EQ(Status("Front").health, 100);
    tw.world.time().SetTimeScale(1);
    // Half a second of flight covers 10 m, more than enough to reach Front at 3 m. The second
    // spent paused must not have used up the flight.
    tw.StepSeconds(0.5);
    EXPECT_EQ(Status("Front").health, 75);
}

TEST_F(Combat, AStickyEffectRidesItsOwnerAndEndsAtAWallUnlessItPenetrates) {
    for (bool penetrate : {false, true}) {
        // The projectile's placed position becomes its offset from the owner. Offset (1, 2, 0) on
        // a shooter at (0, 0, 7) gives (1, 2, 7), the wall's centre, so it meets the wall only by
        // riding its owner.
        Arena({Projectile("Breath", {1, 2, 0},
                          {{"type", "BulletSetParentC"},
                           {"penetrate", penetrate},
                           {"setRotation", true},
                           {"rotationSetTo", Vec({0, 90, 0})}}),
               Wall({1, 2, 7})},
              {0, 0, 7});
        tw.Step(2);
        SceneObject* b = tw.world.FindByPath("Shooter/Breath");
        if (penetrate) {
            ASSERT_NE(b, nullptr) << "rides its owner and passes the wall";
            EXPECT_NEAR(b->transform().position().z, 7.0f, 1e-4f);
            EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-4f);
            EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3f);
            EXPECT_EQ(Count("Spark"), 0);
            tw.StepSeconds(1.0);
            EXPECT_EQ(tw.world.FindByPath("Shooter/Breath"), nullptr) << "after its duration";
        } else {
            EXPECT_EQ(b, nullptr);
            // A null path alone could also mean the effect never attached to its owner. The spark
            // shows that it ended on the wall.
            EXPECT_EQ(Count("Spark"), 1);
        }
    }
}

// ---- Heals and buffs ----

TEST_F(Combat, AHealVariesWithinItsClampedSpread) {
    struct Case {
        int hp, variance, lo, hi;
    };
    // The upper end is exclusive: 100 with variance 15 gives 85 to 114, not 115. Variances of 0
    // and -5 act like 1 and give 99 to 100, while 150 acts like 100 and gives 0 to 199. The amount
    // never drops below zero, as 7 with 100 shows.
    for (Case c : {Case{100, 15, 85, 114}, Case{100, 0, 99, 100}, Case{100, 1, 99, 100},
                   Case{100, 150, 0, 199}, Case{100, -5, 99, 100}, Case{7, 100, 0, 13}}) {
        // The seed is fixed, so a run repeats exactly. The widest range holds 200 values, and 4000
        // draws are plenty for both of its ends to turn up.
        Random random(3);
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i)
            seen.insert(HealingSkillC::VariedAmount(c.hp, c.variance, random));
        EXPECT_EQ(*seen.begin(), c.lo) << c.variance;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.variance;
    }
}

// The side goes into both the heal and its AttackPart. The scene must contain an object with the
// id Caster, and a radius of 0 is used for a heal that serves the caster alone.
json Heal(glm::vec3 pos, const char* side, float radius, json extra = {}) {
    json h = {{"type", "HealingSkillC"},
              {"hpRestore", 100},
              {"variance", 15},
              {"shooterTag", side},
              {"effectRadius", radius},
              {"Popup", {{"template", "Number"}}},
              {"hitEffect", {{"template", "Glow"}}}};
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) h[k] = v;
    return Obj("Heal", pos,
               {h, {{"type", "AttackPart"}, {"shooterTag", side}, {"shooter", Ref_("Caster")}}});
}

TEST_F(Combat, ARadiusHealServesOnlyTheCastersSideAndEndsAtOnce) {
    struct Case {
        const char* side;
        std::set<std::string> healed;
    };
    // A heal cast for Player also serves characters tagged Ally, whereas one cast for Enemy serves
    // only Enemy. FarOrc has the right tag in the first case but stands 30 m away, outside the 5 m
    // radius.
    for (const Case& c : {Case{"Enemy", {"Orc", "Wolf"}}, Case{"Player", {"Hero", "Friend"}}}) {
        json hurt = {{"health", 10}};
        json scene = {{"objects",
                       {Character("Orc", "Enemy", {1, 0, 0}, hurt),
                        Character("Wolf", "Enemy", {0, 0, 2}, hurt),
                        Character("Hero", "Player", {-1, 0, 0}, hurt),
                        Character("Friend", "Ally", {0, 0, -2}, hurt),
                        Character("FarOrc", "Enemy", {30, 0, 0}, hurt), Obj("Caster"),
                        Heal({0, 0, 0}, c.side, 5.0f)}},
                      {"templates", Templates()}};
        tw.Load(scene.dump());
        tw.Step();
        for (const char* who : {"Orc", "Wolf", "Hero", "Friend", "FarOrc"}) {
            const int h = Status(who).health;
            if (c.healed.count(who)) {
                // The amount is random, so the bound asks only that some health was gained.
                EXPECT_GE(h, 10 + 1) << who;  // a varied share of 100, capped at 100
            } else {
                EXPECT_EQ(h, 10) << who;
            }
        }
        EXPECT_FALSE(Alive("Heal")) << "ends in its first frame";
        // Caster has no status in this scene, so two popups and two glows mean one of each for
        // every character healed.
        EXPECT_EQ(Count("Number"), 2);
        EXPECT_EQ(Count("Glow"), 2);
    }
}

TEST_F(Combat, ASelfHealShowsItsAmountAndItsBuffLastsItsTime) {
    json scene = {{"objects",
                   {Character("Caster", "Player", {0, 0, 0}, {{"health", 10}}),
                    Heal({0, 0, 0}, "Player", 0.0f,
                         {{"buffs", "Barrier"}, {"statusAmount", 7}, {"statusDuration", 2.0}})}},
                  {"templates", Templates()}};
    tw.Load(scene.dump());
    tw.Step();
    CharacterStatus& s = Status("Caster");
    // The amount is taken from the change in health and not from the skill, so the popup's text is
    // compared with what the character really gained.
    const int healed = s.health - 10;
    EXPECT_GE(healed, 85);
    EXPECT_LE(healed, 114);
    SceneObject* number = nullptr;
    for (SceneObject* o : tw.world.Roots())
        if (o->name() == "Number") number = o;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponentInChildren<Text>(true)->text, std::to_string(healed));
    for (SceneObject* o : tw.world.Roots())
        if (o->name() == "Glow") {
            EXPECT_NEAR(o->transform().eulerAngles().y, 45.0f, 1e-3f);
        }
    EXPECT_EQ(s.totalDef, 5 + 7);
    // The buff began in the first frame, so this point is about 1.92 s into its 2 s, and the next
    // check comes at about 2.12 s.
    tw.StepSeconds(1.9);
    EXPECT_EQ(s.totalDef, 12);
    tw.StepSeconds(0.2);
    EXPECT_EQ(s.totalDef, 5) << "the barrier wore off";
}

TEST_F(Combat, EachBuffRaisesItsOwnTotalAndARecastRestartsIt) {
    struct Case {
        int id;
        // A pointer to member lets one loop read a different total for each buff id.
        int CharacterStatus::*total;
    };
    for (Case c : {Case{1, &CharacterStatus::totalDef}, Case{2, &CharacterStatus::totalMdef},
                   Case{3, &CharacterStatus::totalAtk}, Case{4, &CharacterStatus::totalMatk}}) {
        Arena({Character("Hero", "Player", {0, 0, 0})});
        CharacterStatus& s = Status("Hero");
        s.ApplyBuff(c.id, 1.0f, 4);
        EXPECT_EQ(s.*c.total, 9) << c.id;
        tw.StepSeconds(0.8);
        // The recast replaces the first amount and does not add to it: 5 + 6 is 11, where stacking
        // would give 15. Its time runs from 0.8 s to 1.8 s, so the check at 1.3 s lies past the
        // first cast's end and the one at 1.9 s past its own.
        s.ApplyBuff(c.id, 1.0f, 6);
        EXPECT_EQ(s.*c.total, 11);
        tw.StepSeconds(0.5);
        EXPECT_EQ(s.*c.total, 11) << "the first cast's end no longer applies";
        tw.StepSeconds(0.6);
        EXPECT_EQ(s.*c.total, 5);
    }
    Arena({Character("Hero", "Player", {0, 0, 0})});
    Status("Hero").ApplyBuff(9, 1.0f, 4);
    EXPECT_EQ(Status("Hero").totalAtk + Status("Hero").totalDef, 10) << "unknown ids do nothing";
}

// ---- Damage zones ----

TEST_F(Combat, ADamageZoneHurtsThePlayerOncePerEntryAndNotWhilePaused) {
    // DamageAreaC gets no settings, so its default damage of 50 applies, less a defence of 5. The
    // Orc stands inside the zone from the start and must stay unhurt.
    json zone = Obj("Lava", {0, 0, 10}, {BoxTrigger({3, 3, 3}), {{"type", "DamageAreaC"}}});
    json stranger = Character("Orc", "Enemy", {0, 0, 10});
    Arena({QuestDb(), Player(), zone, stranger});
    CharacterStatus& s = tw.Get<CharacterStatus>("Player");
    PlayerTo({0, 0, 10});
    EXPECT_EQ(s.health, 100 - (50 - 5));
    tw.StepSeconds(1.0);
    EXPECT_EQ(s.health, 55) << "standing in it is one entry";
    EXPECT_EQ(Status("Orc").health, 100) << "only the player";
    // The player leaves before the pause starts, so coming back counts as a new entry. That entry
    // does nothing while time stands still and takes its 45 once time runs again, from 55 to 10.
    PlayerTo({0, 0, -30});
    tw.world.time().SetTimeScale(0);
    PlayerTo({0, 0, 10});
    tw.StepSeconds(1.0);
    EXPECT_EQ(s.health, 55) << "paused";
    tw.world.time().SetTimeScale(1);
    tw.Step(3);
    EXPECT_EQ(s.health, 10);
}

}  // namespace
}  // namespace dog
