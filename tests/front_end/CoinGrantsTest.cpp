// Every grant of coins ("TotalScore"): a level's success, the double-coins
// video, a bone, a coin video. Each adds its amount and holds at the int
// maximum rather than wrapping into a debt.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "front_end/GameData.h"
#include "front_end/ShopManager.h"
#include "level/GUIManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/UiGraphics.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Triggers each coin grant in one shared scene and compares the stored balance with the sum held
// at INT_MAX. Each run gets a fresh world: the balance is stored first, then the scene loads, one
// frame passes and the grant fires. The dog starts ten units from the bone, so loading alone
// collects nothing. The second test uses the same scene to check the two coin labels.
constexpr const char* kScene = R"json({"objects": [
  {"id": "Hud", "components": [{"type": "GUIManager", "congratsPanel2x": {"ref": "Congrats2x"}}],
   "children": [{"id": "Congrats2x", "active": false}]},
  {"id": "Shop", "components": [{"type": "ShopManager", "Coins": {"ref": "Coins"},
      "ScoreTxt": {"ref": "Balance", "component": "Text"}}],
   "children": [{"id": "Coins", "active": false}, {"id": "Balance", "components": [{"type": "Text"}]}]},
  {"id": "Dog", "tag": "Player", "position": [0, 0, -10], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.4}]},
  {"id": "Bone", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "BoneParticle"}]},
  {"id": "Label", "components": [{"type": "Text", "text": "0"}, {"type": "ScoreUpdate", "Score": {"ref": "Label", "component": "Text"}}]}
]})json";

TEST(CoinGrants, EveryWriterAddsItsAmountAndHoldsAtTheIntMaximum) {
    struct Writer {
        const char* name;
        int grant;
        std::function<void(test::TestWorld&)> run;
    };
    const Writer writers[] = {
        {"level success", 200,
         [](test::TestWorld& tw) { tw.Get<GUIManager>("Hud").ShowSuccess(); }},
        {"double coins", 200,
         [](test::TestWorld& tw) { tw.Get<GUIManager>("Hud").ShowCongrats(); }},
        {"bone", 20,
         [](test::TestWorld& tw) {
             // Puts the dog on the bone, which has no position of its own in the scene, and gives
             // physics a few frames to report the overlap.
             tw.Obj("Dog").transform().SetPosition({0, 0, 0});
             tw.Step(3);
         }},
        {"coin video", 100,
         [](test::TestWorld& tw) {
             // reward() only marks the grant as due; the coins are added in the frame that
             // follows.
             tw.Get<ShopManager>("Shop").reward();
             tw.Step();
         }},
    };
    for (const Writer& w : writers) {
        // The second start overflows with even the smallest grant of 20, and the third is already
        // full.
        for (int start : {1000, INT_MAX - 5, INT_MAX}) {
            SCOPED_TRACE(std::string(w.name) + " from " + std::to_string(start));
            test::TestWorld tw;
            tw.store.SetInt(keys::TotalScore, start);
            tw.Load(kScene);
            tw.Step();
            w.run(tw);
            // The sum is made in long long, since int would overflow before the cap applied:
            // 2147483642 + 200 = 2147483842 is held to 2147483647.
            const long long want = std::min<long long>(INT_MAX, 1LL * start + w.grant);
            EXPECT_EQ(tw.store.GetInt(keys::TotalScore), want);
        }
    }
}

TEST(CoinGrants, CoinLabelsShowTheBalanceAsTheirScreenOpens) {
    test::TestWorld tw;
    tw.store.SetInt(keys::TotalScore, 740);
    tw.Load(kScene);
    // Before any grant or frame: the first picture of the screen is right.
    EXPECT_EQ(tw.Get<Text>("Shop/Balance").text, "740");
    EXPECT_EQ(tw.Get<Text>("Label").text, "740");
    // Hiding, changing the balance and showing again, with no frame between, proves the label is
    // refreshed on every opening and not just the first.
    tw.Obj("Shop").SetActive(false);
    tw.store.SetInt(keys::TotalScore, 900);
    tw.Obj("Shop").SetActive(true);
    EXPECT_EQ(tw.Get<Text>("Shop/Balance").text, "900");
}

}  // namespace
}  // namespace dog
