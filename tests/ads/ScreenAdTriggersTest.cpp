// The screen-bound ad triggers: panels show and hide their medium rectangles
// as they open and close, and the gameplay banner takes the menus' banner's
// place once the tutorial is done.
#include <gtest/gtest.h>

#include "AdTestWorld.h"
#include "ads/LevelPauseAd.h"
#include "level/LevelLinks.h"

namespace dog {
namespace {

using M = MediationManager;

constexpr const char* kPanels = R"({"objects": [
    {"id": "Gameplay", "active": false, "components": [{"type": "BannerAd_Show_Hide"}]},
    {"id": "Start", "active": false, "components": [{"type": "LevelStartInsAd"}]},
    {"id": "Pause", "active": false, "components": [{"type": "LevelPauseAd"}]},
    {"id": "Failed", "active": false, "components": [{"type": "LevelFailedAd"}]}]})";

class Triggers : public test::Adapters {
  public:
    explicit Triggers(bool tutorialDone) {
        if (tutorialDone) world.store().SetInt("Tutorial", 1);
        Load(kPanels, "MainScene");
        Step();
    }
    void Set(const char* id, bool on) {
        Obj(id).SetActive(on);
        StepSeconds(0.6);  // any banner asked for has loaded
    }
    // The app-open ad shown and closed, then its banner rule.
    void AppOpenComesAndGoes() {
        front().ShowAppOpenAd();
        StepSeconds(0.1);
        ASSERT_TRUE(Showing("appopen"));
        std::string why;
        ASSERT_TRUE(stage().Act(AdAction::Close, 0, &why)) << why;
        StepSeconds(0.6);
    }
    bool TopBanner() { return Showing("p/bannerId1startgame"); }
    bool GameplayBanner() { return Showing("p/bannerId2gameplay"); }
};

TEST(BannerAd_Show_Hide, AfterTheTutorialTheGameplayBannerReplacesTheTopBanner) {
    Triggers t(true);
    ASSERT_TRUE(t.TopBanner());
    ASSERT_FALSE(t.front().bannerView2) << "not asked for before gameplay";
    t.Set("Gameplay", true);
    EXPECT_TRUE(BannerAd_Show_Hide::firstbanner);
    EXPECT_TRUE(BannerAd_Show_Hide::gameplaybanner);
    EXPECT_FALSE(t.TopBanner());
    EXPECT_TRUE(t.GameplayBanner());
    // An app-open ad during the level brings the gameplay banner back.
    t.AppOpenComesAndGoes();
    EXPECT_TRUE(t.GameplayBanner());
    EXPECT_FALSE(t.TopBanner());

    // Leaving gameplay: only the flag changes; the next app-open ad restores the top banner.
    t.Set("Gameplay", false);
    EXPECT_FALSE(BannerAd_Show_Hide::gameplaybanner);
    EXPECT_TRUE(t.GameplayBanner());
    t.StepSeconds(3.1);  // the last app-open ad's suppression is over
    t.AppOpenComesAndGoes();
    EXPECT_TRUE(t.TopBanner());
}

TEST(BannerAd_Show_Hide, DuringTheFirstTutorialNoBannerShows) {
    Triggers t(false);
    t.Set("Gameplay", true);
    EXPECT_FALSE(BannerAd_Show_Hide::firstbanner);
    EXPECT_TRUE(BannerAd_Show_Hide::gameplaybanner);
    EXPECT_FALSE(t.TopBanner());
    EXPECT_FALSE(t.front().bannerView2);
    t.AppOpenComesAndGoes();
    EXPECT_FALSE(t.Showing("banner")) << "an app-open ad during the tutorial restores none";

    // The HUD marks the tutorial done through the type's name; the next level shows the banner.
    links::AllowGameplayBanner();
    EXPECT_TRUE(BannerAd_Show_Hide::firstbanner);
    t.Set("Gameplay", false);
    t.Set("Gameplay", true);
    EXPECT_TRUE(t.GameplayBanner());
}

TEST(ScreenAdTriggers, PanelsShowAndHideTheirMediumRectangles) {
    Triggers t(true);
    // The level-start panel shows its rectangle when it opens; closing it is the OK button's job.
    t.Set("Start", true);
    EXPECT_TRUE(t.Showing("p/nativeBannerId2_levelStart"));
    t.Set("Start", false);
    EXPECT_TRUE(t.Showing("p/nativeBannerId2_levelStart"));
    t.front().HideNAtiveBannerAd2_levelstart();

    // The pause and failed panels hide theirs when they close, whatever closed
    // them, and a fresh one is loaded hidden for the next time.
    const struct {
        const char* panel;
        void (M::*show)();
        const char* unit;
        std::shared_ptr<primary::BannerView> M::*view;
    } cases[] = {
        {"Pause", &M::ShowNAtiveBannerAd3_Info_Pause, "p/nativeBannerId3_Info_Pause",
         &M::nativeBannerView3},
        {"Failed", &M::ShowNAtiveBannerAd4_Failed, "p/nativeBannerId5_Failed",
         &M::nativeBannerView5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.panel);
        t.Set(c.panel, true);
        EXPECT_FALSE(t.Showing(c.unit)) << "opening is the screen's call";
        (t.front().*c.show)();
        EXPECT_TRUE(t.Showing(c.unit));
        const primary::BannerView* shown = (t.front().*c.view).get();
        t.Set(c.panel, false);
        EXPECT_FALSE(t.Showing(c.unit));
        const auto& fresh = t.front().*c.view;
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh.get(), shown);
        EXPECT_TRUE(fresh->loaded());
        EXPECT_FALSE(fresh->visible());
    }
}

TEST(ScreenAdTriggers, WithoutAFrontThePanelsStillOpenAndClose) {
    Triggers t(true);
    t.world.Destroy(&t.Obj("Ads"));
    t.Step();
    for (const char* panel : {"Gameplay", "Start", "Pause", "Failed"}) {
        t.Set(panel, true);
        t.Set(panel, false);
    }
    EXPECT_TRUE(t.Obj("Pause").GetComponent<LevelPauseAd>());
}

}  // namespace
}  // namespace dog
