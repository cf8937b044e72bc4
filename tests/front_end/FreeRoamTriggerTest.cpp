// Free-roam level triggers: the offer opens on entering a trigger, and the
// HUD's confirm button always plays the level of the trigger met last.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/Ads.h"
#include "front_end/FrontEnd.h"
#include "front_end/GameData.h"
#include "front_end/TriggersToLevel.h"
#include "level/Level.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// The dog far from two level triggers (levels 3 and 7), a tagged volume
// without a LevelsTrig, and an untagged one; the HUD with its confirm button.
constexpr const char* kScene = R"json({"objects": [
  {"id": "Dog", "tag": "Player", "position": [0, 0, 50], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1, 1, 1]},
      {"type": "TriggersToLevel", "PlayLevelPanel": {"ref": "Offer"}}]},
  {"id": "Three", "tag": "levelonetriggerd", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "LevelsTrig", "levlsid": 3}]},
  {"id": "Seven", "tag": "levelonetriggerd", "position": [10, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "LevelsTrig", "levlsid": 7}]},
  {"id": "Bare", "tag": "levelonetriggerd", "position": [20, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"id": "Pond", "position": [30, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "LevelsTrig", "levlsid": 5}]},
  {"id": "HUD", "components": [{"type": "Canvas"},
      {"type": "GUIManager", "playlevelsyes": {"ref": "Yes", "component": "Button"}}],
   "children": [{"id": "Offer", "active": false, "children": [
      {"id": "Yes", "components": [{"type": "Button"}]}]}]}
]})json";

// "MainScene" here is a one-object stand-in, so the load can be seen.
struct StandInScenes {
    static std::filesystem::path Write() {
        // One folder per test: ctest runs the tests of this file side by side.
        auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("freeroam-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "MainScene.scene.json") << R"({"objects": [{"id": "Town"}]})";
        return dir;
    }
    ~StandInScenes() { std::filesystem::remove_all(lib.dir()); }
    SceneLibrary lib{Write()};
};

class FreeRoamTrigger : public ::testing::Test, protected StandInScenes, protected test::TestWorld {
  protected:
    FreeRoamTrigger() : test::TestWorld() {
        world.SetScenes(&lib);
        store.SetInt(keys::FreeRoamMode, 1);
        Load(kScene);
        Step(3);
    }
    void WalkTo(const char* id) {
        Obj("Dog").transform().SetPosition(Obj(id).transform().position());
        Step(3);
    }
    void WalkAway() {
        Obj("Dog").transform().SetPosition({0, 0, 50});
        Step(3);
    }
    Button& yes() { return Get<Button>("HUD/Offer/Yes"); }
    bool OfferShown() { return Obj("HUD/Offer").activeSelf(); }
};

TEST_F(FreeRoamTrigger, ConfirmPlaysTheLevelOfTheTriggerMetLast) {
    EXPECT_FALSE(OfferShown());
    WalkTo("Three");
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(TriggersToLevel::triggerindex, 3);
    WalkAway();
    WalkTo("Seven");
    WalkAway();
    WalkTo("Three");
    WalkAway();
    WalkTo("Seven");
    EXPECT_EQ(TriggersToLevel::triggerindex, 7);
    EXPECT_EQ(yes().listenerCount(), 1u) << "every meeting replaces the confirm's action";

    ASSERT_TRUE(yes().Click());
    EXPECT_EQ(GameData::GetCurrentLevel(store), 7);
    EXPECT_EQ(store.GetInt(keys::FreeRoamMode), 3);
    EXPECT_FALSE(OfferShown());
    Step();
    EXPECT_EQ(world.sceneName(), "MainScene");
}

TEST_F(FreeRoamTrigger, OnlyTaggedTriggersWithALevelMakeAnOffer) {
    WalkTo("Pond");  // has a level but not the tag
    EXPECT_FALSE(OfferShown());
    WalkAway();
    WalkTo("Bare");  // has the tag but no level
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(console.Count("has no LevelsTrig"), 1);
    EXPECT_EQ(console.Count("not 'levelonetriggerd'"), 1)
        << "the untagged trigger reported itself when created";
    EXPECT_EQ(yes().listenerCount(), 0u);
}

TEST_F(FreeRoamTrigger, TheOfferStandsIfTheDogThatMetItIsGone) {
    WalkTo("Three");
    world.Destroy(&Obj("Dog"));
    Step();
    ASSERT_TRUE(yes().Click());
    EXPECT_EQ(GameData::GetCurrentLevel(store), 3);
    EXPECT_EQ(store.GetInt(keys::FreeRoamMode), 3);
    Step();
    EXPECT_EQ(world.sceneName(), "MainScene");
}

}  // namespace
}  // namespace dog
