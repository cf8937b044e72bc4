// What real ad integrations suffer, injected through the simulators: events
// from other threads, rewards reported late, twice or never, rewards for a
// screen that is gone, callbacks after the front or an ad object is gone,
// app-open requests right after another full-screen ad, the network dropping
// mid-load, a storm of load failures, and the app leaving during an ad.
#include <gtest/gtest.h>

#include <thread>

#include "AdTestWorld.h"
#include "ads/MainLoopHop.h"

namespace dog {
namespace {

using M = MediationManager;
using test::Adapters;

void Act(Adapters& a, AdAction action) {
    std::string why;
    ASSERT_TRUE(a.stage().Act(action, 0, &why)) << why;
}

// ---- Threads --------------------------------------------------------------------------

TEST(AdFaults, HandlersRunOnTheMainLoopWhereverTheSdkRaisesItsEvents) {
    for (EventThread where : {EventThread::Own, EventThread::Foreign, EventThread::Caller}) {
        SCOPED_TRACE(static_cast<int>(where));
        const int off = ads::offMainLoopRuns;
        Adapters a;
        a.stage().faults().threads = where;
        a.front().ShowRewardedAd3__Coins100(a.Grant());
        a.StepSeconds(15.1);
        Act(a, AdAction::Close);
        a.StepSeconds(6);  // reloaded
        a.stage().SetFill(AdScope::Parse("primary:rewarded"), AdFill::Fail);
        a.front().RequestAndLoadRewardedAd3_Coins100();
        a.StepSeconds(1);
        a.front().ShowRewardedAd3__Coins100(a.Grant());  // the second SDK's video
        a.StepSeconds(15.1);
        Act(a, AdAction::Close);
        a.front().ShowInterstitialAd1__StartOkBtn();
        a.StepSeconds(0.1);
        Act(a, AdAction::Close);
        a.StepSeconds(6);
        EXPECT_EQ(a.granted, 2);
        EXPECT_EQ(a.console.Count("Rewarded ad displayed"), 1);
        EXPECT_EQ(a.console.Count("Interstitial ad closed."), 1);
        EXPECT_EQ(ads::offMainLoopRuns, off);
    }
}

TEST(AdFaults, AHandlerThatRunsOffTheMainLoopIsReported) {
    Adapters a;
    const int off = ads::offMainLoopRuns;
    a.front().ShowInterstitialAd1__StartOkBtn();  // its "opened" handler waits for the next frame
    std::thread elsewhere([&a] { a.world.Step(test::TestWorld::kFrame); });
    elsewhere.join();
    EXPECT_GT(ads::offMainLoopRuns, off);
    EXPECT_GE(a.console.Count("an ad SDK handler ran off the main loop"), 1);
    ads::offMainLoopRuns = off;
}

// ---- Rewards ----------------------------------------------------------------------------

struct RewardCase {
    const char* name;
    RewardReport report;
    double delay;  // s after the close, AfterClose
    bool watched;  // to the end, or closed early
    int granted;
};

class Rewards : public ::testing::TestWithParam<std::tuple<RewardCase, bool>> {};

// The same table for a video of either SDK (the second one serves it when the
// first has no ad).
TEST_P(Rewards, AreGrantedOnceForEachEarnedRewardAndNeverWithoutOne) {
    const auto& [c, secondary] = GetParam();
    Adapters a(test::Setup{secondary ? "primary:rewarded" : nullptr});
    a.stage().faults().reward = c.report;
    a.stage().faults().rewardDelay = c.delay;
    a.front().ShowRewardedAd2__2XCoins(a.Grant());
    ASSERT_TRUE(a.Showing(secondary ? "secondary:rewarded" : "primary:rewarded"));
    a.StepSeconds(c.watched ? 15.1 : 3);
    EXPECT_EQ(a.granted, c.report == RewardReport::AfterClose ? 0 : std::min(c.granted, 1))
        << "before the close";
    Act(a, AdAction::Close);
    a.StepSeconds(c.delay + 0.2);
    EXPECT_EQ(a.granted, c.granted);
    a.StepSeconds(10);
    EXPECT_EQ(a.granted, c.granted) << "nothing more comes";
    EXPECT_EQ(a.stage().rewardsReported(), c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rewards,
    ::testing::Combine(
        ::testing::Values(RewardCase{"BeforeClose", RewardReport::OnTime, 0, true, 1},
                          RewardCase{"RightAfterClose", RewardReport::AfterClose, 0, true, 1},
                          RewardCase{"TwoSecondsAfterClose", RewardReport::AfterClose, 2, true, 1},
                          RewardCase{"Twice", RewardReport::Twice, 0, true, 1},
                          RewardCase{"Never", RewardReport::Never, 0, true, 0},
                          RewardCase{"ClosedEarly", RewardReport::OnTime, 0, false, 0},
                          RewardCase{"ClosedEarlyLate", RewardReport::AfterClose, 1, false, 0}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Secondary" : "Primary");
    });

// The screen that asked is unloaded while the reward is on its way: the
// callback finds its object gone and takes the path its caller gave it.
TEST(AdFaults, ARewardForAScreenThatIsGoneRunsOnceWithoutTouchingIt) {
    for (bool secondary : {false, true}) {
        SCOPED_TRACE(secondary);
        Adapters a(test::Setup{secondary ? "primary:rewarded" : nullptr});
        a.Load(R"({"objects": [{"id": "Shop"}]})", "Shop");
        Ref<SceneObject> screen(&a.Obj("Shop"));
        int onScreen = 0, afterwards = 0;
        a.stage().faults().reward = RewardReport::AfterClose;
        a.stage().faults().rewardDelay = 1;
        a.front().ShowRewardedAd3__Coins100([screen, &onScreen, &afterwards] {
            if (screen)
                ++onScreen;
            else
                ++afterwards;
        });
        a.StepSeconds(15.1);
        Act(a, AdAction::Close);
        a.StepSeconds(0.1);
        a.Load(R"({"objects": [{"id": "Menu"}]})", "Menu");  // the player leaves the shop
        a.StepSeconds(0.1);
        EXPECT_FALSE(screen);
        a.StepSeconds(2);
        EXPECT_EQ(onScreen, 0);
        EXPECT_EQ(afterwards, 1);
    }
}

// ---- Objects gone ---------------------------------------------------------------------

TEST(AdFaults, EventsAfterTheFrontIsGoneAreDroppedWithoutHarm) {
    Adapters a;
    a.front().ShowRewardedAd__SkipLvl(a.Grant());
    a.StepSeconds(15.1);
    EXPECT_EQ(a.granted, 1);
    // The front and the adapter go while the video is still up; its close, the
    // banners' and the reloads' notices find nobody.
    a.front().ShowNAtiveBannerAd4_Success();
    a.world.Destroy(&a.Obj("Ads"));
    a.world.Destroy(&a.Obj("Max"));
    a.StepSeconds(0.1);
    EXPECT_EQ(M::Instance.get(), nullptr);
    EXPECT_EQ(MaxSDKManager::instance.get(), nullptr);
    Act(a, AdAction::Close);
    a.StepSeconds(10);
    EXPECT_EQ(a.granted, 1);
    EXPECT_FALSE(a.stage().fullScreen());
    EXPECT_FALSE(a.world.System<Application>().paused());
}

TEST(AdFaults, AReloadWhileTheAdIsUpLeavesItOnScreenAndItsRewardStands) {
    Adapters a;
    // Two misses of interstitial 1 schedule two reloads; the ad loaded by the
    // first is on screen when the second comes.
    a.front().interstitialAd1->Destroy();
    a.front().ShowInterstitialAd1__StartOkBtn();
    a.StepSeconds(1);
    a.front().ShowInterstitialAd1__StartOkBtn();
    a.StepSeconds(4.6);
    a.front().ShowInterstitialAd1__StartOkBtn();
    ASSERT_TRUE(a.Showing("primary:interstitial"));
    a.StepSeconds(1);  // the second reload
    EXPECT_TRUE(a.Showing("primary:interstitial"));
    Act(a, AdAction::Close);
    a.StepSeconds(3.1);
    EXPECT_FALSE(a.front().showAppOpenAd) << "its close was heard";

    // The same for a video: a reload asked for while it plays.
    a.front().ShowRewardedAd3__Coins100(a.Grant());
    a.front().RequestAndLoadRewardedAd3_Coins100();
    a.StepSeconds(15.1);
    EXPECT_TRUE(a.Showing("primary:rewarded"));
    Act(a, AdAction::Close);
    a.StepSeconds(0.1);
    EXPECT_EQ(a.granted, 1);
}

// ---- App-open next to other full-screen ads --------------------------------------------

TEST(AdFaults, AppOpenNeverFollowsAnotherFullScreenAdsClose) {
    Adapters a;
    Application& app = a.world.System<Application>();
    // The interstitial pauses the app; its close resumes it (as on a phone).
    a.front().ShowInterstitialAd1__StartOkBtn();
    EXPECT_TRUE(app.paused());
    a.StepSeconds(0.1);
    Act(a, AdAction::Close);
    EXPECT_FALSE(app.paused());
    a.StepSeconds(1.5);
    EXPECT_FALSE(a.Showing("appopen"));
    // The player leaves and comes back 2 s after the close: still too soon.
    app.SetPaused(true);
    app.SetPaused(false);
    a.StepSeconds(1.5);
    EXPECT_FALSE(a.Showing("appopen"));
    // Later the app-open ad comes 1 s after a return.
    a.StepSeconds(0.2);
    app.SetPaused(true);
    app.SetPaused(false);
    a.StepSeconds(0.9);
    EXPECT_FALSE(a.Showing("appopen"));
    a.StepSeconds(0.2);
    ASSERT_TRUE(a.Showing("primary:appopen"));
    // Its own close resumes the app: no second app-open ad right after.
    Act(a, AdAction::Close);
    a.StepSeconds(2);
    EXPECT_FALSE(a.Showing("appopen"));
    EXPECT_EQ(a.console.Count("App open ad opened."), 1);
}

TEST(AdFaults, AVideoOpenedSoonAfterAnInterstitialKeepsAppOpenAwayUntilItCloses) {
    Adapters a;
    Application& app = a.world.System<Application>();
    a.front().ShowInterstitialAd2__NextLvlBtn();
    a.StepSeconds(0.1);
    Act(a, AdAction::Close);
    a.StepSeconds(2);
    a.front().ShowRewardedAd3__Coins100(a.Grant());
    a.StepSeconds(5);  // the interstitial's 3 s are long past
    EXPECT_TRUE(a.front().showAppOpenAd);
    app.SetPaused(true);  // the player leaves during the video and comes back
    app.SetPaused(false);
    a.StepSeconds(1.5);
    EXPECT_FALSE(a.Showing("appopen"));
    a.StepSeconds(10);
    Act(a, AdAction::Close);
    a.StepSeconds(0.1);
    EXPECT_EQ(a.granted, 1);
    EXPECT_EQ(a.console.Count("App open ad failed to show"), 0);
    a.StepSeconds(3.1);
    EXPECT_FALSE(a.front().showAppOpenAd);
}

TEST(AdFaults, PausingAndResumingDuringAnAdChangesNothingOfIt) {
    for (bool secondary : {false, true}) {
        SCOPED_TRACE(secondary);
        Adapters a(test::Setup{secondary ? "primary:rewarded" : nullptr});
        Application& app = a.world.System<Application>();
        a.front().ShowRewardedAd__SkipLvl(a.Grant());
        a.StepSeconds(2);
        app.SetPaused(true);
        a.StepSeconds(30);
        app.SetPaused(false);
        a.StepSeconds(1.5);
        EXPECT_TRUE(a.Showing("rewarded"));
        EXPECT_FALSE(a.Showing("appopen"));
        Act(a, AdAction::Close);
        a.StepSeconds(0.1);
        EXPECT_EQ(a.granted, 1);
        a.StepSeconds(5);
        EXPECT_FALSE(a.Showing("appopen"));
        EXPECT_FALSE(app.paused());
    }
}

// ---- The network ------------------------------------------------------------------------

TEST(AdFaults, GoingOfflineMidLoadFailsTheLoadAndGrantsNothing) {
    Adapters a({nullptr, NetReach::Wifi, 2.0});
    a.StepSeconds(1.5);  // both SDKs up (2 s), their first loads on the way (2 s more)
    Application& app = a.world.System<Application>();
    app.SetReachability(NetReach::NotReachable);
    a.StepSeconds(3);
    EXPECT_GE(a.console.Count("Rewarded ad failed to load with error: Network error"), 12);
    EXPECT_FALSE(M::fish);
    EXPECT_FALSE(a.Showing("banner")) << "offline, the second SDK's banner is not shown either";
    a.front().ShowRewardedAd6__FishLevelOne(a.Grant());
    a.StepSeconds(1);
    EXPECT_FALSE(a.Showing("rewarded"));
    // Back online: the show attempt's reload brings the video back.
    app.SetReachability(NetReach::Wifi);
    a.StepSeconds(7);
    EXPECT_TRUE(M::fish);
    a.front().ShowRewardedAd6__FishLevelOne(a.Grant());
    a.StepSeconds(15.1);
    Act(a, AdAction::Close);
    a.StepSeconds(0.1);
    EXPECT_EQ(a.granted, 1);
}

// Ten minutes of every load failing while the player keeps asking: retries
// stay as few as the adapters' rules make them.
TEST(AdFaults, AStormOfLoadFailuresKeepsRetriesBounded) {
    Adapters a({""});
    auto primaryRequests = [&a] {
        return a.console.Count("Requesting Rewarded ad") +
               a.console.Count("Requesting Interstitial ad");
    };
    const int startUp = primaryRequests();
    EXPECT_EQ(startUp, 14) << "twelve videos and two interstitials at start-up";
    int asks = 0;
    for (double t = 0; t < 600; t += 10) {
        a.front().ShowRewardedAd3__Coins100(a.Grant());
        a.front().ShowInterstitialAd1__StartOkBtn();
        asks += 2;
        a.StepSeconds(10);
    }
    EXPECT_EQ(a.granted, 0);
    // The first SDK: one reload per ask, nothing by itself.
    EXPECT_EQ(primaryRequests(), startUp + asks);
    // The second SDK's video backs off to 64 s: 2+4+8+16+32 s, then every 64 s
    // (each wait plus the 0.5 s the network takes to refuse): one chain, never more.
    const int videoFailures = a.console.Count("Rewarded ad failed to load with error code");
    EXPECT_GE(videoFailures, 13);
    EXPECT_LE(videoFailures, 16);
    // Its interstitial retries 5 s after each failure.
    const int interFailures = a.console.Count("Interstitial failed to load with error code");
    EXPECT_GE(interFailures, 106);
    EXPECT_LE(interFailures, 111);

    // The network heals: within one back-off step the second SDK's video is back.
    a.stage().ClearFill();
    a.StepSeconds(65);
    EXPECT_TRUE(a.max().IsVideoLoaded());
    a.front().ShowRewardedAd3__Coins100(a.Grant());
    a.StepSeconds(15.1);
    Act(a, AdAction::Close);
    a.StepSeconds(0.1);
    EXPECT_EQ(a.granted, 1);
}

}  // namespace
}  // namespace dog
