// The ad front as the request surface: every placement operation exists, each
// request is accepted and grants nothing while no ad SDK is behind it.
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "ads/MediationManager.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Later starts inactive, so the copy on Ads is the one that becomes the instance at load, and a
// test decides when the second copy wakes.
constexpr const char* kFront = R"({"objects": [
    {"id": "Ads", "components": [{"type": "MediationManager"}]},
    {"id": "Later", "active": false, "components": [{"type": "MediationManager"}]}]})";

// gtest builds a new fixture for each test, so each one gets its own world. The constructor loads
// the scene and then steps once, which lets the components start before the test body reads them.
class Front : public ::testing::Test, protected test::TestWorld {
  protected:
    Front() : test::TestWorld(RegisterAds) {
        Load(kFront);
        Step();
    }
    MediationManager& front() { return Get<MediationManager>("Ads"); }
};

// Covers the three ways a second copy or a scene change could disturb the instance: a copy
// activated later, a load of a scene without the front, and a reload of the scene that holds it.
// After each one Instance must still point at the component on Ads.
TEST_F(Front, FirstCopyIsTheInstanceSurvivesLoadsAndALaterCopyRemovesItself) {
    EXPECT_EQ(MediationManager::Instance.get(), &front());
    EXPECT_TRUE(Obj("Ads").persistent());
    Obj("Later").SetActive(true);
    Step();
    EXPECT_EQ(world.FindByPath("Later"), nullptr);
    EXPECT_EQ(MediationManager::Instance.get(), &front());

    // This scene has no Ads object, so finding one after the load shows that the persistent object
    // was carried over. The ASSERT comes before front() is used again, since that lookup needs the
    // object.
    Load(R"({"objects": [{"id": "Other"}]})", "Other");
    Step();
    ASSERT_NE(world.FindByPath("Ads"), nullptr);
    EXPECT_EQ(MediationManager::Instance.get(), &front());

    Load(kFront);  // the first scene again
    Step();
    // The reload brings a second Ads with its own component. A count of one after a single step
    // shows that the newcomer removed itself and the carried-over copy stayed.
    EXPECT_EQ(world.FindComponents<MediationManager>().size(), 1u);
    EXPECT_EQ(MediationManager::Instance.get(), &front());
}

TEST_F(Front, EveryPlacementOperationExistsUnderItsName) {
    // These strings are matched against the registered operation names at run time, so the odd
    // spelling, the double underscores and the mixed 4 and 5 numbers are part of the contract.
    // Tidying one here makes its lookup return null.
    const char* names[] = {
        "ShowBannerAd",
        "HideBannerAd",
        "RequestBannerAd",
        "ShowBannerAd2gameplay",
        "HideBannerAd2gameplay",
        "RequestBannerAd2gameplay",
        "ShowNAtiveBannerAd_Exit_Reset",
        "HideNAtiveBannerAd_Exit_Reset",
        "RequestNAtiveBannerAd_Exit_ResetBtns",
        "ShowNAtiveBannerAd2_levelstart",
        "HideNAtiveBannerAd2_levelstart",
        "RequestNAtiveBannerAd2_levelstart",
        "ShowNAtiveBannerAd3_Info_Pause",
        "HideNAtiveBannerAd3_Info_Pause",
        "RequestNAtiveBannerAd3_Info_Pause",
        "ShowNAtiveBannerAd4_Success",
        "HideNAtiveBannerAd5_Success",
        "RequestNAtiveBannerAd4_Success",
        "ShowNAtiveBannerAd4_Failed",
        "HideNAtiveBannerAd4_Failed",
        "RequestNAtiveBannerAd5_Failed",
        "ShowInterstitialAd1__StartOkBtn",
        "RequestAndLoadInterstitialAd1_StartOkBtn",
        "ShowInterstitialAd2__NextLvlBtn",
        "RequestAndLoadInterstitialAd2_NextLvlBtn",
        "ShowRewardedAd__SkipLvl",
        "RequestAndLoadRewardedAd_SkipLvl",
        "ShowRewardedAd2__2XCoins",
        "RequestAndLoadRewardedAd2_2XCoins",
        "ShowRewardedAd3__Coins100",
        "RequestAndLoadRewardedAd3_Coins100",
        "ShowRewardedAd4__ShehperdTutorial",
        "RequestAndLoadRewardedAd4_ShepherdTutorial",
        "ShowRewardedAd5__TatraDogLevelOne",
        "RequestAndLoadRewardedAd5_TatraDogLevelOne",
        "ShowRewardedAd6__FishLevelOne",
        "RequestAndLoadRewardedAd6_FishLevelOne",
        "ShowRewardedAd7__RunLevelTwo",
        "RequestAndLoadRewardedAd7_RunLevelTwo",
        "ShowRewardedAd8__NewBallLevelFour",
        "RequestAndLoadRewardedAd8_NewBallLevelFour",
        "ShowRewardedAd9__GiveBallLevelFive",
        "RequestAndLoadRewardedAd9_GiveBallLevelFive",
        "ShowRewardedAd10__SwingsLevelSix",
        "RequestAndLoadRewardedAd10_SwingsLevelSix",
        "ShowRewardedAd11__AmbulanceLevelEight",
        "RequestAndLoadRewardedAd11_AmbulanceLevelEight",
        "ShowRewardedAd12__HouseLevelNine",
        "RequestAndLoadRewardedAd12_HouseLevelNine",
        "ShowAppOpenAd",
        "RequestAndLoadAppOpenAd",
        "DestroyAppOpenAd",
    };
    const TypeInfo& type = registry.Get<MediationManager>();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const OpInfo* op = type.Op(name);
        // Fatal on purpose: op is dereferenced on the next line, and the trace above tells which
        // name was missing.
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->arg, ArgKind::None) << "bindings call them without an argument";
        EXPECT_TRUE(world.CallOp(front(), name));
        // Exactly one means the count was zero before this call, so neither startup nor an earlier
        // name in the list touched it. For example, a ShowBannerAd that also counted as
        // RequestBannerAd would make the later check read 2.
        EXPECT_EQ(front().RequestCount(name), 1);
    }
    EXPECT_FALSE(front().IsAppOpenAdAvailable());
}

// One counter is shared by all the callbacks, so a single grant from any placement makes the final
// check fail.
TEST_F(Front, ARewardedShowWithNoAdNeverRunsItsCallback) {
    int granted = 0;
    auto grant = [&granted] { ++granted; };
    MediationManager& m = front();
    m.ShowRewardedAd__SkipLvl(grant);
    m.ShowRewardedAd2__2XCoins(grant);
    m.ShowRewardedAd3__Coins100(grant);
    m.ShowRewardedAd4__ShehperdTutorial(grant);
    m.ShowRewardedAd5__TatraDogLevelOne(grant);
    m.ShowRewardedAd6__FishLevelOne(grant);
    m.ShowRewardedAd7__RunLevelTwo(grant);
    m.ShowRewardedAd8__NewBallLevelFour(grant);
    m.ShowRewardedAd9__GiveBallLevelFive(grant);
    m.ShowRewardedAd10__SwingsLevelSix(grant);
    m.ShowRewardedAd11__AmbulanceLevelEight(grant);
    m.ShowRewardedAd12__HouseLevelNine(grant);
    m.ShowRewardedByPriority(1, grant);
    m.ShowRewardedByPriority(2, grant);
    // Ten game seconds give a delayed callback time to run before the counter is read.
    StepSeconds(10);
    m.userEarnRewd();  // no reward is pending, so this grants nothing either
    EXPECT_EQ(granted, 0);
    // Twelve direct shows plus two shows by priority make 14 lines. The priority calls count too
    // because numbers 1 and 2 lead to placements that log the same message.
    EXPECT_EQ(console.Count("Rewarded ad is not ready yet."), 14);
}

// The flags are static, so they are read through the type and belong to no particular front.
TEST_F(Front, ReadinessFlagsAreFalse) {
    for (bool flag : {MediationManager::fish, MediationManager::Run, MediationManager::NewBall,
                      MediationManager::GiveBall, MediationManager::Swings,
                      MediationManager::Ambulance, MediationManager::Houses})
        EXPECT_FALSE(flag);
}

TEST_F(Front, PriorityShowsPickAPlacementByNumberAndIgnoreOthers) {
    const struct {
        const char* op;
        int num;
        const char* reaches;  // null: nothing
    } cases[] = {
        {"ShowInterstalByPriority", 1, "ShowInterstitialAd1__StartOkBtn"},
        {"ShowInterstalByPriority", 2, "ShowInterstitialAd2__NextLvlBtn"},
        {"ShowInterstalByPriority", 3, nullptr},
        {"ShowRewardedByPriority", 1, "ShowRewardedAd__SkipLvl"},
        {"ShowRewardedByPriority", 2, "ShowRewardedAd2__2XCoins"},
        {"ShowRewardedByPriority", 0, nullptr},
    };
    // All four placements are checked in each case, so a priority show that reached the wrong one,
    // or two at once, is caught as well.
    const char* placements[] = {"ShowInterstitialAd1__StartOkBtn",
                                "ShowInterstitialAd2__NextLvlBtn", "ShowRewardedAd__SkipLvl",
                                "ShowRewardedAd2__2XCoins"};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.num));
        std::map<std::string, int> before;
        // The same front serves all the cases and its counts add up, so each case compares with a
        // snapshot. By the third case both interstitials already stand at 1 and must stay there.
        for (const char* p : placements) before[p] = front().RequestCount(p);
        // The operation must be accepted even for a number that reaches nothing, such as 3 for
        // interstitials or 0 for rewarded ads.
        ASSERT_TRUE(world.CallOp(front(), c.op, c.num));
        for (const char* p : placements)
            EXPECT_EQ(front().RequestCount(p),
                      before[p] + (c.reaches && std::string(c.reaches) == p ? 1 : 0))
                << p;
    }
}

// The two steps straddle the delay: at 2.9 seconds the flag still holds, and at 2.9 + 0.2 = 3.1 it
// has dropped. The margin of 0.1 on either side keeps the result from hanging on the exact frame.
TEST_F(Front, AppOpenStateReturnsThreeGameSecondsAfterTheDelayedCall) {
    front().showAppOpenAd = true;
    front().EnableAppOpenStateAfterDelay();
    StepSeconds(2.9);
    EXPECT_TRUE(front().showAppOpenAd);
    StepSeconds(0.2);
    EXPECT_FALSE(front().showAppOpenAd);
}

}  // namespace
}  // namespace dog
