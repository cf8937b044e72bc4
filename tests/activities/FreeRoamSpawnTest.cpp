// The free-roam start: the chosen dog on a spawn point, and the opening
// cutscene on the first free-roam visit only.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/Randomnly_SpawnObjects.h"
#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// Free roam (level 11) with the spawner inside the town's level content,
// which the level manager switches on; dogs 0 and 1, dog 1 chosen.
json Scene(int points, int draws = 11) {
    json spawn = json::array(), refs = json::array();
    for (int i = 0; i < points; ++i) {
        std::string id = "SP" + std::to_string(i);
        json p = Obj(id, {30.0f + 10.0f * static_cast<float>(i), 0, 40});
        p["rotation"] = Vec({0, 135.0f - 20.0f * static_cast<float>(i), 0});
        spawn.push_back(p);
        refs.push_back(Ref_(id));
    }
    json spawner = Obj("Spawner", {},
                       {{{"type", "Randomnly_SpawnObjects"},
                         {"spawnPoints", refs},
                         {"numberOfObjectsToInstantiate", draws},
                         {"Cutscenefreeroam", Ref_("Intro")},
                         {"panelinst", Ref_("Panel")}}});
    json town = Obj("Town", {}, {}, false, {spawner, Obj("Intro"), Obj("Panel", {}, {}, false)});
    json levels = json::array();
    for (int i = 0; i < 12; ++i) levels.push_back({{"target", 1}});
    levels[11]["LevelObject"] = Ref_("Town");
    json players = {{{"Player", Ref_("Dog0")}}, {{"Player", Ref_("Dog1")}}};
    json gm = Obj("GM", {},
                  {{{"type", "GameManager"}, {"levelinfo", levels}, {"activePlayer", players}}});
    json objects = {gm, Obj("Dog0", {-5, 0, 0}, {}, false), Obj("Dog1", {-8, 0, 0}, {}, false),
                    town, Obj("Points", {}, {}, true, spawn)};
    return {{"objects", objects}};
}

class FreeRoamSpawn : public ::testing::Test {
  protected:
    test::TestWorld tw;
    FreeRoamSpawn() {
        tw.store.SetInt(keys::Tutorial, 1);
        tw.store.SetInt(keys::FreeRoamMode, 1);
        tw.store.SetInt(keys::PlayerSelected, 1);
    }
    void Visit(const json& scene) {
        tw.Load(scene.dump());
        tw.Step(2);
    }
    bool Active(const char* path) { return tw.Obj(path).activeInHierarchy(); }
};

TEST_F(FreeRoamSpawn, OneSpawnPointAndTheIntroOnTheFirstVisitOnly) {
    Visit(Scene(1));
    SceneObject& dog = tw.Obj("Dog1");
    SceneObject& point = tw.Obj("Points/SP0");
    EXPECT_TRUE(dog.activeSelf());
    EXPECT_NEAR(glm::length(dog.transform().position() - point.transform().position()), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(dog.transform().rotation(), point.transform().rotation())), 1,
                1e-5f);
    EXPECT_EQ(tw.Obj("Dog0").transform().position(), glm::vec3(-5, 0, 0));
    EXPECT_EQ(GameManager::instance->levelinfo[11].PlayerPos.get(), &point);
    EXPECT_EQ(Randomnly_SpawnObjects::instance.get(),
              &tw.Get<Randomnly_SpawnObjects>("Town/Spawner"));

    // 28.5 s of intro, then the start instruction and the key, once.
    EXPECT_TRUE(Active("Town/Intro"));
    EXPECT_FALSE(Active("Town/Panel"));
    tw.StepSeconds(28.4);
    EXPECT_FALSE(tw.store.HasKey(keys::FreeRoamCutScene));
    EXPECT_TRUE(Active("Town/Intro"));
    tw.StepSeconds(0.1);
    EXPECT_EQ(tw.store.GetInt(keys::FreeRoamCutScene), 1);
    EXPECT_FALSE(Active("Town/Intro"));
    EXPECT_TRUE(Active("Town/Panel"));

    // The next visit: no intro, the panel at once.
    Visit(Scene(1));
    EXPECT_FALSE(Active("Town/Intro"));
    EXPECT_TRUE(Active("Town/Panel"));
    tw.Obj("Town/Panel").SetActive(false);  // confirmed
    tw.StepSeconds(30);
    EXPECT_FALSE(Active("Town/Panel")) << "not shown a second time";
    EXPECT_EQ(tw.store.GetInt(keys::FreeRoamCutScene), 1);
}

// Many points: the dog ends on the last draw, which is also the PlayerPos.
TEST_F(FreeRoamSpawn, DogEndsOnTheLastPointDrawn) {
    int used[4] = {};
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        tw.world.random().Seed(seed);
        Visit(Scene(4));
        SceneObject* pos = GameManager::instance->levelinfo[11].PlayerPos.get();
        ASSERT_NE(pos, nullptr);
        EXPECT_NEAR(
            glm::length(tw.Obj("Dog1").transform().position() - pos->transform().position()), 0,
            1e-5f);
        used[pos->name().back() - '0']++;
    }
    EXPECT_GE(std::count_if(std::begin(used), std::end(used), [](int n) { return n > 0; }), 2);
}

// No points is a configuration error: said once; the dog stays and the
// intro still hands over to the panel.
TEST_F(FreeRoamSpawn, NoSpawnPointsKeepsTheDogAndStillEndsTheIntro) {
    Visit(Scene(0));
    EXPECT_EQ(tw.console.Count("has no spawnPoints"), 1);
    EXPECT_EQ(tw.Obj("Dog1").transform().position(), glm::vec3(-8, 0, 0));
    tw.StepSeconds(28.5);
    EXPECT_TRUE(Active("Town/Panel"));
    EXPECT_EQ(tw.store.GetInt(keys::FreeRoamCutScene), 1);
}

}  // namespace
}  // namespace dog
