// The enemy brain: detection, chase limits, timed combos, recoil and
// patrol, on flat ground without a mesh (the agent's path is not needed to
// see what the brain decides).
#include <gtest/gtest.h>

#include <vector>

#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/RpgFixture.h"
#include "rpg/ai/AiNavMesh.h"

namespace dog {
namespace {

using namespace dog::test;
using State = AiNavMesh::AIState;

// Three clips make a combo of three hits. Keys in extra replace or add to the brain's settings,
// and whatever a test leaves out keeps the component's default.
json Brain(json extra = {}) {
    json b = {{"type", "AiNavMesh"},
              {"attackAnimation", {"bite1", "bite2", "bite3"}},
              {"bulletPrefab", {{"template", "Bite"}}}};
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) b[k] = v;
    return b;
}

// The values atk 12 and matk 3 differ from each other, so a test can tell which one reached a
// bite. The object has no tag, because the brain sets that itself, and no NavAgent, which only the
// mesh test adds.
json Enemy(json brain = Brain(), json status = {}) {
    json s = {{"type", "CharacterStatus"}, {"atk", 12}, {"matk", 3}};
    if (status.is_object())
        for (auto& [k, v] : status.items()) s[k] = v;
    return Obj("Wolf", {0, 0, 0}, {{{"type", "BoxCollider"}, {"size", Vec({1, 1, 1})}}, s, brain});
}

class EnemyAi : public RpgTest {
  protected:
    // The Bite template carries an AttackPart with no values, so whatever a spawned bite holds was
    // either a default or written by the brain.
    void Arena(json enemy = Enemy()) {
        json bite = {{"name", "Bite"}, {"components", json::array({{{"type", "AttackPart"}}})}};
        tw.Load(json{{"objects", {QuestDb(), Player(), enemy}}, {"templates", {{"Bite", bite}}}}
                    .dump());
        tw.Step();
    }
    AiNavMesh& Ai() { return tw.Get<AiNavMesh>("Wolf"); }
    CharacterStatus& Wolf() { return tw.Get<CharacterStatus>("Wolf"); }
    std::vector<SceneObject*> Bites() {
        std::vector<SceneObject*> out;
        for (SceneObject* o : tw.world.Roots())
            if (o->name() == "Bite") out.push_back(o);
        return out;
    }
    // Steps frame by frame, returning the game times at which bites appear.
    std::vector<double> BiteTimes(double seconds) {
        // Only a rise in the number of bites from one frame to the next is recorded, so bites
        // present at the start are left out and one that disappears lowers the count for the next
        // comparison. Times count from the call and are exact to one frame.
        std::vector<double> times;
        size_t seen = Bites().size();
        const double start = tw.world.time().time();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            tw.Step();
            if (Bites().size() > seen) times.push_back(tw.world.time().time() - start);
            seen = Bites().size();
        }
        return times;
    }
};

TEST_F(EnemyAi, ItTagsItselfAndNoticesAPlayerWithinRangeAndFourMetresOfHeight) {
    struct Case {
        glm::vec3 player;
        bool hurt;
        State expected;
    };
    // A height difference of exactly 4 still counts, while 4.01 does not, unless the enemy is
    // already hurt, in which case it chases anyway. At 15.5 m an unhurt enemy takes no notice.
    for (Case c :
         {Case{{0, 0, 10}, false, State::Moving}, Case{{0, 4, 10}, false, State::Moving},
          Case{{0, 4.01f, 10}, false, State::Idle}, Case{{0, 4.01f, 10}, true, State::Moving},
          Case{{0, 0, 15.5f}, false, State::Idle}}) {
        Arena(Enemy(Brain(), {{"health", c.hurt ? 60 : 100}}));
        // Enemy() gives the object no tag, so the tag can only have come from the brain.
        EXPECT_TRUE(tw.Obj("Wolf").CompareTag("Enemy"));
        PlayerTo(c.player);
        EXPECT_EQ(Ai().followState, c.expected) << c.player.y << " " << c.player.z;
    }
}

TEST_F(EnemyAi, ATargetAtAttackRangeIsAttackedAndOneAtLostSightIsGivenUp) {
    struct Case {
        float z;
        State expected;
        int health;
    };
    // Both limits are inclusive. A target at exactly 2.0 is attacked and one at 2.05 is chased; at
    // 99.9 the chase goes on and at 100.0 it is given up. Health stays at 60 in every case but the
    // last, so only giving up heals.
    for (Case c : {Case{2.0f, State::Pausing, 60}, Case{2.05f, State::Moving, 60},
                   Case{99.9f, State::Moving, 60}, Case{100.0f, State::Idle, 100}}) {
        Arena(Enemy(Brain(), {{"health", 60}}));  // hurt: searches far and always chases
        PlayerTo({0, 0, c.z});
        EXPECT_EQ(Ai().followState, c.expected) << c.z;
        EXPECT_EQ(Wolf().health, c.health) << "a given-up chase heals fully";
    }
}

TEST_F(EnemyAi, ACombosWaitsAreComboComboAttackThenItRestartsAtTheFirstClip) {
    Arena(Enemy(Brain({{"attackCast", 0.3}, {"comboDelay", 0.3}, {"attackDelay", 0.5}})));
    PlayerTo({0, 0, 1.5f});
    // The first bite comes after the wind-up at about 0.3 s, then others at about 0.9, 1.5 and 2.3
    // s, so 2.5 s is just long enough for the four that the next check needs.
    const std::vector<double> t = BiteTimes(2.5);
    ASSERT_GE(t.size(), 4u);
    // Three frames, or 0.05 s, allow for waits that end between frames. The two kinds of gap are
    // 0.6 s and 0.8 s, far enough apart not to be confused.
    const double slack = 3.0 / 60.0;
    // Each gap is the wait after one hit plus the wind-up of the next, which is why attackCast
    // appears in all three sums.
    EXPECT_NEAR(t[1] - t[0], 0.3 + 0.3, slack);
    EXPECT_NEAR(t[2] - t[1], 0.3 + 0.3, slack);
    EXPECT_NEAR(t[3] - t[2], 0.5 + 0.3, slack) << "the last hit waits attackDelay";
    // each bite is the enemy's attack object
    AttackPart* a = Bites().front()->GetComponent<AttackPart>();
    EXPECT_EQ(a->shooterTag, "Enemy");
    EXPECT_EQ(a->shooter.get(), &tw.Obj("Wolf"));
    // These are the Wolf's own atk and matk from Enemy(), copied into the spawned bite.
    EXPECT_EQ(a->atk, 12);
    EXPECT_EQ(a->matk, 3);
}

TEST_F(EnemyAi, ATargetSteppingBackBetweenHitsRestartsTheComboAndIsChased) {
    Arena(Enemy());
    PlayerTo({0, 0, 1.5f});
    // Used here only to step 21 frames, long enough for the first bite but not for the second. The
    // returned times are not needed.
    BiteTimes(0.35);
    ASSERT_EQ(Bites().size(), 1u);
    EXPECT_EQ(Ai().c, 1);
    // The range test above puts approachDistance at about 2, so the limit lies near 2.55 and 2.6
    // is just past it. A target between the two distances would not show the restart.
    PlayerTo({0, 0, 2.6f});  // beyond approachDistance + 0.55 before the combo delay ends
    tw.StepSeconds(0.3);
    EXPECT_EQ(Ai().c, 0);
    EXPECT_EQ(Ai().followState, State::Moving);
}

TEST_F(EnemyAi, AHitDuringTheWindUpCancelsItUnlessTheEnemyIsStable) {
    for (bool stable : {false, true}) {
        Arena(Enemy(Brain({{"stability", stable}, {"attackCast", 0.3}})));
        PlayerTo({0, 0, 1.5f});
        // The message has to arrive during the wind-up. If no attack were under way, the missing
        // bite below would prove nothing.
        ASSERT_TRUE(Ai().attacking());
        // The message carries an empty reference, so the recoil gets no object to be pushed away
        // from.
        tw.world.SendMessage(tw.Obj("Wolf"), "Flinch", Value(Ref<SceneObject>()));
        EXPECT_EQ(Ai().flinch, !stable);
        // This is enough for a stable enemy to finish its 0.3 s wind-up and bite. A staggered one
        // spends 0.2 s recoiling and would then need another 0.3 s, so it cannot have bitten yet.
        tw.StepSeconds(0.3);
        EXPECT_EQ(Bites().size(), stable ? 1u : 0u);
        if (!stable) {
            EXPECT_EQ(Ai().c, 0);
            EXPECT_FALSE(Ai().flinch) << "the recoil lasts 0.2 s";
        }
    }
}

TEST_F(EnemyAi, ARecoilPushesTheEnemyBackFromWhatItFaces) {
    // A wind-up of 5 s keeps bites out of the measurement, so the movement seen is the recoil
    // alone.
    Arena(Enemy(Brain({{"attackCast", 5.0}})));
    PlayerTo({0, 0, 1.5f});  // faces +z towards the player
    const glm::vec3 before = tw.Obj("Wolf").transform().position();
    tw.world.SendMessage(tw.Obj("Wolf"), "Flinch", Value(Ref<SceneObject>()));
    tw.StepSeconds(0.2);
    const glm::vec3 moved = tw.Obj("Wolf").transform().position() - before;
    // The recoil runs at 6 m/s for 0.2 s, which is 1.2 m away from the player. The tolerance
    // covers about one and a half frames of 0.1 m each, and the sideways movement must be nil.
    EXPECT_NEAR(moved.z, -6.0f * 0.2f, 0.15f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
}

TEST_F(EnemyAi, AnEnemyWhoseTargetIsGoneGoesIdleAndPatrols) {
    // The two durations are equal and short, so one full round of standing and walking fits into
    // about a second.
    Arena(Enemy(Brain(
        {{"patrolSetting", {{"enable", true}, {"idleDuration", 0.5}, {"moveDuration", 0.5}}}})));
    PlayerTo({0, 0, 5});
    EXPECT_EQ(Ai().followState, State::Moving);
    // The player is destroyed in the middle of a chase, so the brain has to cope with a target
    // that vanishes and not merely one that moves out of range.
    tw.world.Destroy(&tw.Obj("Player"));
    tw.Step(2);
    EXPECT_EQ(Ai().followState, State::Idle);
    const glm::vec3 before = tw.Obj("Wolf").transform().position();
    // Standing ends at 0.5 s, so this check comes just after the walk has begun. The next 0.4 s
    // still lies within moveDuration, and the final 0.2 s goes past its end at about 1.0 s but
    // stops before the next walk at about 1.5 s.
    tw.StepSeconds(0.55);
    EXPECT_EQ(Ai().patrolState(), 1) << "walks after standing idleDuration";
    tw.StepSeconds(0.4);
    const glm::vec3 after = tw.Obj("Wolf").transform().position();
    // The bound of 1.2 m is what 4 m/s covers in 0.3 s, a little less than the time that has
    // passed, to allow for the start of the walk.
    EXPECT_GT(glm::distance(before, after), 4.0f * 0.3f);
    tw.StepSeconds(0.2);
    EXPECT_EQ(Ai().patrolState(), 0) << "stands again after moveDuration";
}

TEST_F(EnemyAi, APlayersBoltHurtsAndStaggersTheEnemy) {
    // The bolt names neither a shooter nor a shooterTag, so the component's defaults have to count
    // as the player's side. It starts 3 m behind the enemy and needs well under the 0.25 s stepped
    // below to arrive.
    json bolt = Obj("Bolt", {0, 0, -3},
                    {{{"type", "Rigidbody"}, {"useGravity", false}},
                     {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                     {{"type", "AttackPart"}, {"atk", 25}},
                     {{"type", "BulletShotC"}}});
    json bite = {{"name", "Bite"}, {"components", json::array({{{"type", "AttackPart"}}})}};
    // The scene is loaded directly and not through Arena, because Arena has no place for the bolt.
    // A wind-up of 5 s keeps the Wolf from biting meanwhile.
    tw.Load(json{{"objects", {QuestDb(), Player(), Enemy(Brain({{"attackCast", 5.0}})), bolt}},
                 {"templates", {{"Bite", bite}}}}
                .dump());
    tw.StepSeconds(0.25);
    EXPECT_EQ(Wolf().health, 100 - (25 - 5));
    EXPECT_EQ(tw.world.FindByPath("Bolt"), nullptr);
    // The player has not been moved into range, so it is being hurt that starts the chase.
    EXPECT_EQ(Ai().followState, State::Moving) << "a hurt enemy chases";
}

// On a 30 m square of mesh: a target that runs off the edge is followed to
// the nearest point the enemy can reach, and given up once beyond lostSight.
TEST_F(EnemyAi, ATargetOffTheMeshIsFollowedToTheEdgeThenGivenUp) {
    // The slab is 0.1 m thick and centred at -0.05, so its top lies at y = 0, where the characters
    // stand. It reaches 15 m from the origin along x and z.
    json ground = Obj(
        "Ground", {0, 0, 0},
        {{{"type", "NavSurface"}, {"size", Vec({30, 0.1f, 30})}, {"center", Vec({0, -0.05f, 0})}}});
    // Health 90 makes the Wolf hurt, so it chases a target 25 m away, and it also leaves something
    // to heal when the chase is given up.
    json wolf = Enemy(Brain({{"lostSight", 40}, {"speed", 6}}), {{"health", 90}});
    wolf["components"].push_back({{"type", "NavAgent"}, {"radius", 0.4}});
    json bite = {{"name", "Bite"}, {"components", json::array({{{"type", "AttackPart"}}})}};
    tw.Load(json{{"objects", {QuestDb(), Player(), ground, wolf}}, {"templates", {{"Bite", bite}}}}
                .dump());
    tw.Step();
    PlayerTo({0, 0, 25});  // 10 m past the edge
    // At 6 m/s four seconds allow 24 m of travel, more than the 15 m to the edge, so the Wolf has
    // arrived and is waiting there. The player is then about 10 m away, well inside lostSight.
    tw.StepSeconds(4.0);
    EXPECT_EQ(Ai().followState, State::Moving);
    const glm::vec3 at = tw.Obj("Wolf").transform().position();
    EXPECT_GT(at.z, 12.0f) << "waits at the edge nearest the target";
    EXPECT_LE(at.z, 15.5f);
    // From an edge at 15 m this is a distance of 43 m, just beyond the lostSight of 40. The
    // distance counts from where the enemy waits, not from where it started.
    PlayerTo({0, 0, 58});  // now beyond lostSight from the edge
    tw.Step(2);
    EXPECT_EQ(Ai().followState, State::Idle);
    EXPECT_EQ(Wolf().health, Wolf().maxHealth) << "a chase given up heals";
}

}  // namespace
}  // namespace dog

namespace dog {
namespace {

using namespace dog::test;

// The shipped angry dog: spawned beside the player, it closes in and bites.
class ShippedAngryDog : public ShippedScenes, public RpgTest {};

TEST_F(ShippedAngryDog, ItNoticesTheDogAndItsBiteHurts) {
    tw.world.SetScenes(&lib);
    Load({QuestDb(), Player()});
    TemplateRef dog{"AngryDog", lib.Template(tw.world, "AngryDog")};
    // Stops the test here if the library has no such template, before anything is spawned from it.
    ASSERT_TRUE(dog);
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation at all.
    tw.world.Instantiate(dog, {0, 0, -29}, glm::quat(1, 0, 0, 0));
    tw.StepSeconds(2.0);
    auto* ai = tw.world.FindByName("AngryDog")->GetComponent<AiNavMesh>();
    // After two seconds the dog may be either chasing or biting, so anything but Idle is accepted.
    // The health check asks for a loss of any size, since the damage comes from the shipped
    // template.
    EXPECT_NE(ai->followState, AiNavMesh::AIState::Idle);
    EXPECT_LT(tw.Get<CharacterStatus>("Player").health, 100);
}

}  // namespace
}  // namespace dog

#include "platform/engine/LegacyAnimation.h"
#include "platform/rpg_toolkit/MonsterBrain.h"
#include "rpg/ai/MonsterSkillC.h"
#include "rpg/ai/PatrollingAiC.h"

namespace dog {
namespace {

using namespace dog::test;
using BState = MonsterBrain::BrainState;

// An enemy on the toolkit's brain with the two add-ons: wandering and skills.
class ToolkitBrain : public RpgTest {
  protected:
    // Each test passes its add-ons as a list of components, which are appended after the brain.
    // Keys in brain override the brain's settings; a null json has no items, so the default
    // argument changes nothing.
    void Arena(json addOns, json brain = {}) {
        json b = {{"type", "MonsterBrain"},
                  {"detectRange", 8},
                  {"idleAnimation", "idle"},
                  {"movingAnimation", "walk"},
                  {"attackPrefab", {{"template", "Claw"}}}};
        for (auto& [k, v] : brain.items()) b[k] = v;
        json comps = {{{"type", "BoxCollider"}, {"size", Vec({1, 1, 1})}},
                      {{"type", "CharacterStatus"}, {"atk", 9}},
                      {{"type", "LegacyAnimation"},
                       {"clips",
                        {{{"name", "idle"}, {"loop", true}},
                         {{"name", "walk"}, {"loop", true}},
                         {{"name", "cast"}}}}},
                      b};
        for (auto& a : addOns) comps.push_back(a);
        json templates = {{"Claw", {{"name", "Claw"}, {"components", {{{"type", "AttackPart"}}}}}},
                          {"Fire", {{"name", "Fire"}, {"components", {{{"type", "AttackPart"}}}}}},
                          {"Aura", {{"name", "Aura"}}}};
        tw.Load(json{{"objects", {QuestDb(), Player(), Obj("Ogre", {0, 0, 0}, comps)}},
                     {"templates", templates}}
                    .dump());
        tw.Step();
    }
    MonsterBrain& Ai() { return tw.Get<MonsterBrain>("Ogre"); }
    // Counts direct children of the Ogre as well as root objects, because the cast effect is
    // attached to the enemy while claws and skill objects stand on their own.
    int Count(const std::string& name) {
        int n = 0;
        for (SceneObject* o : tw.world.Roots()) n += o->name() == name;
        for (SceneObject* o : tw.Obj("Ogre").children()) n += o->name() == name;
        return n;
    }
};

TEST_F(ToolkitBrain, ItChasesWhatComesInRangeAndAttacksInReach) {
    Arena(json::array());
    EXPECT_TRUE(tw.Obj("Ogre").CompareTag("Enemy"));
    EXPECT_EQ(Ai().followState, BState::Idle);
    // Six metres lies inside the detectRange of 8 set in Arena but out of reach, so the brain
    // chases and does not attack.
    PlayerTo({0, 0, 6});
    EXPECT_EQ(Ai().followState, BState::Moving);
    PlayerTo({0, 0, 1.5f});
    EXPECT_EQ(Ai().followState, BState::Pausing);
    EXPECT_EQ(Count("Claw"), 1);
    auto* claw = tw.world.FindByName("Claw")->GetComponent<AttackPart>();
    EXPECT_EQ(claw->atk, 9);
    EXPECT_EQ(claw->shooterTag, "Enemy");
    EXPECT_EQ(claw->shooter.get(), &tw.Obj("Ogre"));
    // Freezing returns the brain to Idle even though the player still stands within reach.
    RpgGlobals::freezeAll = true;
    tw.Step();
    EXPECT_EQ(Ai().followState, BState::Idle);
}

TEST_F(ToolkitBrain, ItWandersOnlyWhileTheBrainIsIdle) {
    Arena({{{"type", "PatrollingAiC"}, {"speed", 2}, {"idleDuration", 1}, {"moveDuration", 2}}});
    auto& walk = tw.Get<PatrollingAiC>("Ogre");
    // With the frame that Arena runs, this is about 0.92 s of the 1 s of standing. The next step
    // ends at about 1.12 s, just after the turn to walking.
    tw.StepSeconds(0.9);
    EXPECT_EQ(walk.state(), 0);
    EXPECT_TRUE(tw.Get<LegacyAnimation>("Ogre").IsPlaying("idle"));
    tw.StepSeconds(0.2);
    EXPECT_EQ(walk.state(), 1) << "turned after idleDuration";
    const glm::vec3 from = tw.Obj("Ogre").transform().position();
    // One second at speed 2 is 2 m, and the walk lasts 2 s, so the whole measurement falls inside
    // it. The step of 1.1 s below then goes past the end of the walk.
    tw.StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(from, tw.Obj("Ogre").transform().position()), 2.0f, 0.1f);
    EXPECT_TRUE(tw.Get<LegacyAnimation>("Ogre").IsPlaying("walk"));
    tw.StepSeconds(1.1);
    EXPECT_EQ(walk.state(), 0) << "stood after moveDuration";

    // Chasing: the brain moves it, the wanderer keeps still.
    tw.StepSeconds(1.1);
    // The check on the timer needs the chase to interrupt a walk, so the test stops here if the
    // wanderer is standing.
    ASSERT_EQ(walk.state(), 1);
    PlayerTo(tw.Obj("Ogre").transform().position() + glm::vec3(0, 0, 5));
    // The timer is read once the brain has taken over. Equal values ten frames later show that a
    // chase holds the wanderer's state without resetting it, whereas the freeze below sets both
    // state and timer to zero.
    const float w = walk.wait();
    tw.Step(10);
    EXPECT_FLOAT_EQ(walk.wait(), w);

    RpgGlobals::freezeAll = true;
    tw.Step();
    EXPECT_EQ(walk.state(), 0);
    EXPECT_FLOAT_EQ(walk.wait(), 0);
}

TEST_F(ToolkitBrain, ItCastsASkillEveryDelayAfterItsStartShowingTheCastEffect) {
    json skill = {{"skillName", "Fireball"},  {"skillPrefab", {{"template", "Fire"}}},
                  {"skillAnimation", "cast"}, {"castEffect", {{"template", "Aura"}}},
                  {"castTime", 0.5},          {"delayTime", 1.0},
                  {"spawnAtPlayer", true}};
    // The player at 4 m is inside skillDistance 4.5 but far outside approachDistance 0.5, so the
    // brain begins with a chase and not with a claw attack.
    Arena(
        {{{"type", "MonsterSkillC"}, {"delay", 2}, {"skillDistance", 4.5}, {"skillSet", {skill}}}},
        {{"detectRange", 10}, {"approachDistance", 0.5}});
    auto& caster = tw.Get<MonsterSkillC>("Ogre");
    PlayerTo({0, 0, 4});
    // The caster does not begin at once: it is still waiting after 1.4 s and has begun 0.2 s
    // later. The delay of 2 s counts only from then.
    tw.StepSeconds(1.4);
    EXPECT_FALSE(caster.begun());
    tw.StepSeconds(0.2);
    EXPECT_TRUE(caster.begun());
    tw.StepSeconds(2.0);  // the first delay
    EXPECT_TRUE(caster.onSkill());
    EXPECT_EQ(Count("Aura"), 1) << "the cast effect rides the enemy";
    EXPECT_TRUE(tw.Get<LegacyAnimation>("Ogre").IsPlaying("cast"));
    // This goes just past castTime, when the effect on the enemy is removed and the skill object
    // appears.
    tw.StepSeconds(0.55);
    EXPECT_EQ(Count("Aura"), 0) << "gone after castTime";
    SceneObject* fire = tw.world.FindByName("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_LT(glm::distance(fire->transform().position(), glm::vec3(0, 0, 4)), 0.5f)
        << "spawned at the player";
    // The skill stays busy for delayTime after the cast, so onSkill turns false only about 1.5 s
    // after the cast began.
    tw.StepSeconds(1.0);
    EXPECT_FALSE(caster.onSkill());

    // Out of skillDistance the brain declines the cast.
    tw.world.Destroy(fire);
    PlayerTo({0, 0, 6});
    // Three seconds is longer than the delay of 2 s, so a cast has come due in this time and was
    // turned down.
    tw.StepSeconds(3.0);
    EXPECT_EQ(tw.world.FindByName("Fire"), nullptr);
}

}  // namespace
}  // namespace dog
