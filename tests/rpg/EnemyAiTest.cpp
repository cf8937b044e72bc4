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

json Brain(json extra = {}) {
    json b = {{"type", "AiNavMesh"},
              {"attackAnimation", {"bite1", "bite2", "bite3"}},
              {"bulletPrefab", {{"template", "Bite"}}}};
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) b[k] = v;
    return b;
}

json Enemy(json brain = Brain(), json status = {}) {
    json s = {{"type", "CharacterStatus"}, {"atk", 12}, {"matk", 3}};
    if (status.is_object())
        for (auto& [k, v] : status.items()) s[k] = v;
    return Obj("Wolf", {0, 0, 0}, {{{"type", "BoxCollider"}, {"size", Vec({1, 1, 1})}}, s, brain});
}

class EnemyAi : public RpgTest {
  protected:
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
    for (Case c :
         {Case{{0, 0, 10}, false, State::Moving}, Case{{0, 4, 10}, false, State::Moving},
          Case{{0, 4.01f, 10}, false, State::Idle}, Case{{0, 4.01f, 10}, true, State::Moving},
          Case{{0, 0, 15.5f}, false, State::Idle}}) {
        Arena(Enemy(Brain(), {{"health", c.hurt ? 60 : 100}}));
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
    const std::vector<double> t = BiteTimes(2.5);
    ASSERT_GE(t.size(), 4u);
    const double slack = 3.0 / 60.0;
    EXPECT_NEAR(t[1] - t[0], 0.3 + 0.3, slack);
    EXPECT_NEAR(t[2] - t[1], 0.3 + 0.3, slack);
    EXPECT_NEAR(t[3] - t[2], 0.5 + 0.3, slack) << "the last hit waits attackDelay";
    // each bite is the enemy's attack object
    AttackPart* a = Bites().front()->GetComponent<AttackPart>();
    EXPECT_EQ(a->shooterTag, "Enemy");
    EXPECT_EQ(a->shooter.get(), &tw.Obj("Wolf"));
    EXPECT_EQ(a->atk, 12);
    EXPECT_EQ(a->matk, 3);
}

TEST_F(EnemyAi, ATargetSteppingBackBetweenHitsRestartsTheComboAndIsChased) {
    Arena(Enemy());
    PlayerTo({0, 0, 1.5f});
    BiteTimes(0.35);
    ASSERT_EQ(Bites().size(), 1u);
    EXPECT_EQ(Ai().c, 1);
    PlayerTo({0, 0, 2.6f});  // beyond approachDistance + 0.55 before the combo delay ends
    tw.StepSeconds(0.3);
    EXPECT_EQ(Ai().c, 0);
    EXPECT_EQ(Ai().followState, State::Moving);
}

TEST_F(EnemyAi, AHitDuringTheWindUpCancelsItUnlessTheEnemyIsStable) {
    for (bool stable : {false, true}) {
        Arena(Enemy(Brain({{"stability", stable}, {"attackCast", 0.3}})));
        PlayerTo({0, 0, 1.5f});
        ASSERT_TRUE(Ai().attacking());
        tw.world.SendMessage(tw.Obj("Wolf"), "Flinch", Value(Ref<SceneObject>()));
        EXPECT_EQ(Ai().flinch, !stable);
        tw.StepSeconds(0.3);
        EXPECT_EQ(Bites().size(), stable ? 1u : 0u);
        if (!stable) {
            EXPECT_EQ(Ai().c, 0);
            EXPECT_FALSE(Ai().flinch) << "the recoil lasts 0.2 s";
        }
    }
}

TEST_F(EnemyAi, ARecoilPushesTheEnemyBackFromWhatItFaces) {
    Arena(Enemy(Brain({{"attackCast", 5.0}})));
    PlayerTo({0, 0, 1.5f});  // faces +z towards the player
    const glm::vec3 before = tw.Obj("Wolf").transform().position();
    tw.world.SendMessage(tw.Obj("Wolf"), "Flinch", Value(Ref<SceneObject>()));
    tw.StepSeconds(0.2);
    const glm::vec3 moved = tw.Obj("Wolf").transform().position() - before;
    EXPECT_NEAR(moved.z, -6.0f * 0.2f, 0.15f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
}

TEST_F(EnemyAi, AnEnemyWhoseTargetIsGoneGoesIdleAndPatrols) {
    Arena(Enemy(Brain(
        {{"patrolSetting", {{"enable", true}, {"idleDuration", 0.5}, {"moveDuration", 0.5}}}})));
    PlayerTo({0, 0, 5});
    EXPECT_EQ(Ai().followState, State::Moving);
    tw.world.Destroy(&tw.Obj("Player"));
    tw.Step(2);
    EXPECT_EQ(Ai().followState, State::Idle);
    const glm::vec3 before = tw.Obj("Wolf").transform().position();
    tw.StepSeconds(0.55);
    EXPECT_EQ(Ai().patrolState(), 1) << "walks after standing idleDuration";
    tw.StepSeconds(0.4);
    const glm::vec3 after = tw.Obj("Wolf").transform().position();
    EXPECT_GT(glm::distance(before, after), 4.0f * 0.3f);
    tw.StepSeconds(0.2);
    EXPECT_EQ(Ai().patrolState(), 0) << "stands again after moveDuration";
}

TEST_F(EnemyAi, APlayersBoltHurtsAndStaggersTheEnemy) {
    json bolt = Obj("Bolt", {0, 0, -3},
                    {{{"type", "Rigidbody"}, {"useGravity", false}},
                     {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                     {{"type", "AttackPart"}, {"atk", 25}},
                     {{"type", "BulletShotC"}}});
    json bite = {{"name", "Bite"}, {"components", json::array({{{"type", "AttackPart"}}})}};
    tw.Load(json{{"objects", {QuestDb(), Player(), Enemy(Brain({{"attackCast", 5.0}})), bolt}},
                 {"templates", {{"Bite", bite}}}}
                .dump());
    tw.StepSeconds(0.25);
    EXPECT_EQ(Wolf().health, 100 - (25 - 5));
    EXPECT_EQ(tw.world.FindByPath("Bolt"), nullptr);
    EXPECT_EQ(Ai().followState, State::Moving) << "a hurt enemy chases";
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
    ASSERT_TRUE(dog);
    tw.world.Instantiate(dog, {0, 0, -29}, glm::quat(1, 0, 0, 0));
    tw.StepSeconds(2.0);
    auto* ai = tw.world.FindByName("AngryDog")->GetComponent<AiNavMesh>();
    EXPECT_NE(ai->followState, AiNavMesh::AIState::Idle);
    EXPECT_LT(tw.Get<CharacterStatus>("Player").health, 100);
}

}  // namespace
}  // namespace dog
