// The two SDK adapters: the front's primary side (Part of MediationManager)
// and MaxSDKManager with AppOpenManager over the second SDK. Each case of the
// table is a sequence of what the player and the network do, the log lines
// the handlers must write in that order, and the state left behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdTestWorld.h"
#include "ads/AppOpenManager.h"
#include "ads/BannerAd_Show_Hide.h"
#include "ads/MaxSDKManager.h"
#include "ads/MediationManager.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/AdsConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/android/Android.h"
#include "platform/engine/Application.h"
#include "services/InitWithDefault.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using M = MediationManager;
using test::Adapters;
using test::Setup;

using Step = std::function<void(Adapters&)>;
// The name is resolved by CallOp when the step runs, so a misspelt operation fails the case at
// that step. The ASSERT leaves only this lambda; the table test checks for fatal failures after
// each step and stops there.
Step Op(std::string name) {
    return [name](Adapters& a) { ASSERT_TRUE(a.world.CallOp(a.front(), name)) << name; };
}
// Goes straight through the member pointer because a rewarded show needs a callback. Grant()
// supplies one that adds to a.granted, which is how the later checks tell how many rewards were
// paid out.
Step Show(void (M::*show)(RewardCallback)) {
    return [show](Adapters& a) { (a.front().*show)(a.Grant()); };
}
// Stands for what the player or the network does to the ad on screen. A refused action is fatal
// and prints the stage's reason, so a case can't carry on as if an ad had been closed or clicked.
Step Act(AdAction action, double value = 0) {
    return [action, value](Adapters& a) {
        std::string why;
        ASSERT_TRUE(a.stage().Act(action, value, &why)) << why;
    };
}
Step Wait(double seconds) {
    return [seconds](Adapters& a) { a.StepSeconds(seconds); };
}
// Has to come before the step that shows the ad, since it arms the failure for the show that
// follows.
Step FailShow() {
    return [](Adapters& a) { a.stage().FailNextShow(); };
}

// One row of the table. Setup shapes the world before the scene loads, the steps run in order
// afterwards, and `after` may be left empty. The stream operator makes gtest print a row by its
// name.
struct SequenceCase {
    const char* name;
    Setup setup;
    std::vector<Step> steps;
    std::vector<std::string> lines;  // written in this order (other lines may come between)
    std::function<void(Adapters&)> after;
    friend std::ostream& operator<<(std::ostream& os, const SequenceCase& c) {
        return os << c.name;
    }
};

class AdapterSequences : public ::testing::TestWithParam<SequenceCase> {};

// Builds a new world for each row, gathers the log across all steps, then matches the wanted lines
// against it as an ordered subsequence. State that holds only midway has to be checked by a step
// of its own, since `after` runs last.
TEST_P(AdapterSequences, LogTheirLinesInOrderAndLeaveTheirState) {
    const SequenceCase& c = GetParam();
    Adapters a(c.setup);
    // The constructor has already stepped 1.5 s, so this first batch holds the start-up lines. The
    // first row has no steps and is judged on these alone.
    std::vector<std::string> lines = a.Lines();
    for (auto& step : c.steps) {
        step(a);
        // An ASSERT inside a step returns from that step only; without this check the remaining
        // steps would run on a state they don't expect.
        if (::testing::Test::HasFatalFailure()) return;
        // Lines() empties the capture as it reads, so each line is gathered once and in the order
        // written.
        for (auto& l : a.Lines()) lines.push_back(l);
    }
    std::size_t at = 0;
    for (const std::string& want : c.lines) {
        auto it = std::find(lines.begin() + static_cast<long>(at), lines.end(), want);
        ASSERT_NE(it, lines.end()) << "missing, or out of order: \"" << want << "\"";
        // Moving one past the match keeps a line from being used twice and rules out earlier
        // copies. "Requesting Interstitial ad 2." is also logged at start-up, but when it is
        // wanted after "Interstitial ad closed." only the later request can match.
        at = static_cast<std::size_t>(it - lines.begin()) + 1;
    }
    if (c.after) c.after(a);
}

// Empty braces in a row mean the default Setup or no steps; a lone string such as
// {"primary:rewarded"} fills failLoad, so that scope's loads fail from the start. The generator at
// the end turns the row name into the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AdapterSequences,
    ::testing::Values(
        SequenceCase{
            "StartUpRequestsEveryPlacementInOrderAndTheTopBannerShowsItself",
            {},
            {},
            {"Initialization complete.", "Requesting Banner ad.", "Requesting Rewarded ad.",
             "Requesting Rewarded ad 12.", "Requesting Interstitial ad 1.",
             "Requesting Interstitial ad 2.", "Requesting App Open ad.", "Banner ad loaded."},
            [](Adapters& a) {
                EXPECT_TRUE(a.Showing("primary:banner"));
                EXPECT_FALSE(a.Showing("mrec"));
                // These flags are static and the Adapters constructor clears them, so true here
                // comes from this world's start-up and not from an earlier case.
                EXPECT_TRUE(M::fish && M::Houses);
                EXPECT_FALSE(a.front().bannerView2) << "the gameplay banner waits";
            }},
        SequenceCase{"ARewardedChoiceClosedEarlyGrantsNothingAndReloadsFiveSecondsLater",
                     {},
                     {Show(&M::ShowRewardedAd6__FishLevelOne), Wait(0.1),
                      [](Adapters& a) {
                          // The flag is down while the unit's only ad is being shown, and is
                          // expected up again once the reload has answered.
                          EXPECT_FALSE(M::fish);
                          // Read the flag against its name: true means app-open ads are held back.
                          // The steps below place its end between 2.9 s and 3.1 s after the close.
                          EXPECT_TRUE(a.front().showAppOpenAd);
                      },
                      Wait(5), Act(AdAction::Close), Wait(2.9),
                      [](Adapters& a) { EXPECT_TRUE(a.front().showAppOpenAd); }, Wait(0.2),
                      [](Adapters& a) { EXPECT_FALSE(a.front().showAppOpenAd); }, Wait(2.5)},
                     {"Rewarded ad opening.", "Rewarded ad closed 6.", "Requesting Rewarded ad 6.",
                      "Rewarded ad loaded 6."},
                     [](Adapters& a) {
                         // The video was closed after 5.1 s of the 15 s it takes to pay. The waits
                         // after the close add up to 5.6 s, enough for a reload at 5 s and its 0.5
                         // s answer.
                         EXPECT_EQ(a.granted, 0);
                         EXPECT_TRUE(M::fish);
                     }},
        SequenceCase{"ARewardedAdWatchedToTheEndGrantsOnceThroughTheLatestCallback",
                     {},
                     {Show(&M::ShowRewardedAd3__Coins100), Wait(15.1), Act(AdAction::Close),
                      Wait(0.1), Show(&M::ShowRewardedAd3__Coins100)},
                     {"Rewarded ad opening.", "Rewarded Ad Shown", "Rewarded ad closed.",
                      "Rewarded ad is not ready yet."},
                     [](Adapters& a) {
                         // Watching for 15.1 s passes the 15 s mark, so the first show pays. The
                         // second video is still running when this is checked, so its callback has
                         // added nothing.
                         EXPECT_EQ(a.granted, 1);
                         // The second show went to the other SDK, which had an ad.
                         EXPECT_TRUE(a.Showing("secondary:rewarded"));
                     }},
        SequenceCase{
            "FailedRewardedLoadsClearTheFlagAndTheShowFallsBack",
            {"primary:rewarded"},
            {Show(&M::ShowRewardedAd7__RunLevelTwo), Wait(15.1), Act(AdAction::Close), Wait(0.1)},
            {"Rewarded ad failed to load with error: Internal error.",
             "Rewarded ad is not ready yet."},
            [](Adapters& a) {
                // With every primary rewarded load failing, the flag that start-up would otherwise
                // raise stays down.
                EXPECT_FALSE(M::Run);
                EXPECT_EQ(a.granted, 1) << "the other SDK's reward";
            }},
        SequenceCase{
            "AnInterstitialThatFailsToShowIsNotReloadedUntilTheNextShow",
            {},
            {FailShow(), Op("ShowInterstitialAd1__StartOkBtn"), Wait(6),
             [](Adapters& a) { EXPECT_EQ(a.console.Count("Requesting Interstitial ad 1."), 0); },
             Op("ShowInterstitialAd1__StartOkBtn"), Wait(5.1)},
            {"Interstitial ad failed to show with error: The ad failed to present.",
             "Interstitial ad 1 is not ready yet.", "Requesting Interstitial ad 1."},
            [](Adapters& a) { EXPECT_FALSE(a.front().showAppOpenAd); }},
        SequenceCase{
            "AnInterstitialLogsItsEventsAndReloadsAfterClosing",
            {},
            {Op("ShowInterstitialAd2__NextLvlBtn"), Wait(0.1), Act(AdAction::Click),
             Act(AdAction::Paid, 0.5), Wait(0.1), Act(AdAction::Close), Wait(5.6)},
            {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
             "Interstitial ad recorded a click.",
             "Interstitial ad received a paid event. USD 500000", "Interstitial ad closed.",
             "Requesting Interstitial ad 2.", "Interstitial ad loaded."},
            [](Adapters& a) {
                // The payment of 0.5 shows up in the log as 500000, the amount in millionths, and
                // goes no further. The second SDK's payments do become analytics events, as the
                // tests below check.
                EXPECT_EQ(a.world.System<AnalyticsService>().Count("ad_impression"), 0)
                    << "primary revenue is only logged";
            }},
        SequenceCase{"AFailedTopBannerBringsTheSecondSdksBannerUntilTheNextShow",
                     {"primary:banner"},
                     {Wait(0.5),
                      [](Adapters& a) {
                          EXPECT_TRUE(a.Showing("secondary:banner"));
                          EXPECT_TRUE(a.front().bannerView) << "the failed view stays";
                          // Kept in `mark` because the request count has to be compared across
                          // steps: the show that follows must add nothing to it.
                          a.mark = a.front().RequestCount("RequestBannerAd");
                      },
                      Op("ShowBannerAd")},
                     {"Banner ad failed to load with error: Internal error."},
                     [](Adapters& a) {
                         EXPECT_FALSE(a.Showing("banner"));
                         // An unchanged count shows that the existing view was used again, failed
                         // as it was, and that no new banner was requested.
                         EXPECT_EQ(a.front().RequestCount("RequestBannerAd"), a.mark);
                     }},
        SequenceCase{"AMediumRectangleIsReplacedAtEveryHide",
                     {},
                     {Op("ShowNAtiveBannerAd2_levelstart"),
                      [](Adapters& a) { EXPECT_TRUE(a.Showing("primary:mrec")); },
                      Op("HideNAtiveBannerAd2_levelstart"), Wait(0.6)},
                     {"Native", "Nonative", "Requesting Banner ad.", "Native Banner ad loaded."},
                     [](Adapters& a) { EXPECT_FALSE(a.Showing("mrec")); }},
        SequenceCase{
            "TheAppOpenAdHidesEveryBannerAndBringsOneBackWhenClosed",
            {},
            {Op("ShowNAtiveBannerAd3_Info_Pause"), Op("ShowAppOpenAd"), Wait(0.1),
             [](Adapters& a) {
                 // Both the top banner and the pause screen's rectangle were up before the
                 // app-open ad, so these two checks cover one of each kind.
                 EXPECT_FALSE(a.Showing("banner"));
                 EXPECT_FALSE(a.Showing("mrec"));
             },
             Act(AdAction::Close), Wait(0.6)},
            {"App open ad opened.", "Nonative", "App open ad closed.", "Requesting App Open ad.",
             "App Open ad loaded. Please background the app and return."},
            [](Adapters& a) {
                EXPECT_TRUE(a.Showing("primary:banner"));
                // Only the top banner returns after the close; the rectangle that was up before
                // stays hidden until a screen shows it again.
                EXPECT_FALSE(a.Showing("mrec"));
                // The 0.6 s wait after closing outlasts the 0.5 s load, so the next app-open ad is
                // already there.
                EXPECT_TRUE(a.front().IsAppOpenAdAvailable());
            }},
        SequenceCase{"AnAppOpenAdOlderThanFourHoursIsNotShown",
                     {},
                     {[](Adapters& a) { a.world.clock().Advance(std::chrono::hours(4)); },
                      Op("ShowAppOpenAd"), Wait(0.1)},
                     {},
                     [](Adapters& a) {
                         // The row wants no log lines, so it rests on these two checks: nothing on
                         // screen, and the aged ad no longer counted as available.
                         EXPECT_FALSE(a.Showing("appopen"));
                         EXPECT_FALSE(a.front().IsAppOpenAdAvailable());
                     }},
        SequenceCase{"AnAppOpenShowFailureBringsBackTheTopBanner",
                     {},
                     {Op("HideBannerAd"), FailShow(), Op("ShowAppOpenAd"), Wait(0.1)},
                     {"App open ad failed to show with error: The ad failed to present."},
                     [](Adapters& a) { EXPECT_TRUE(a.Showing("primary:banner")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- MaxSDKManager and AppOpenManager ------------------------------------------------

// The times (s) at which the next `count` failed rewarded loads are logged.
std::vector<double> FailureTimes(Adapters& a, std::size_t count) {
    std::vector<double> at;
    // Failures logged before the call are left out, so a caller gets only new ones.
    int seen = a.console.Count("Rewarded ad failed to load with error code");
    // The 400 s limit ends the loop if the retries stop, which is why callers check the size
    // first. Seven failures need 2+4+8+16+32+64+64 = 190 s, well inside it.
    for (double t = 0; at.size() < count && t < 400; t += test::TestWorld::kFrame) {
        a.Step();
        const int now = a.console.Count("Rewarded ad failed to load with error code");
        // Two failures in one frame would give a single entry. Times are the start of the frame,
        // an offset that cancels when callers subtract them.
        if (now > seen) at.push_back(t);
        seen = now;
    }
    return at;
}

// Latency is 0 here so that a failed load answers at once and the gaps measured are the retry
// waits alone.
TEST(SecondaryAdapter, RewardedRetriesDoubleToSixtyFourSecondsAndResetOnSuccess) {
    Adapters a({"secondary:rewarded", NetReach::Wifi, 0});
    // The first retry is due 2 s after the first failure, later than the 1.5 s the constructor
    // steps, so exactly one failure is expected so far.
    ASSERT_EQ(a.console.Count("Rewarded ad failed to load with error code"), 1);
    // Failures 2..8: after failure k comes a wait of 2^min(6, k) s.
    std::vector<double> at = FailureTimes(a, 7);
    ASSERT_EQ(at.size(), 7u);
    // Seven times give six gaps, the first being the wait after failure 2: 2^2 = 4. Failures 6 and
    // 7 both wait 64 because the exponent stops at 6.
    const double spacing[] = {4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i + 1 < at.size(); ++i)
        EXPECT_NEAR(at[i + 1] - at[i], spacing[i], 0.1) << "after failure " << i + 2;
    // One failure during set-up and seven more here. The exponent is capped but the counter keeps
    // rising.
    EXPECT_EQ(a.max().rewardedRetryAttempt, 8);

    a.stage().ClearFill();
    // The retry pending after failure 8 is up to 64 s away, so this wait is just long enough for
    // it to run and succeed.
    a.StepSeconds(64.5);
    EXPECT_EQ(a.max().rewardedRetryAttempt, 0);
    EXPECT_TRUE(a.max().IsVideoLoaded());

    // A failed show reloads; that load fails, and the next retry comes 2 s later.
    a.stage().SetFill(AdScope::Parse("secondary:rewarded"), AdFill::Fail);
    // The ad already loaded can still be shown; the failing fill touches only the reload that
    // follows the failed show.
    a.stage().FailNextShow();
    a.max().ShowRewardedAd(a.Grant());
    at = FailureTimes(a, 2);
    ASSERT_EQ(at.size(), 2u);
    // The success set the counter back to 0, so this is failure 1 of a new chain and waits 2^1 = 2
    // s, not 64.
    EXPECT_NEAR(at[1] - at[0], 2, 0.1);
    EXPECT_EQ(a.granted, 0);
}

TEST(SecondaryAdapter, OfflineAtSetUpMeansNoSecondSdkForTheRun) {
    Adapters a({nullptr, NetReach::NotReachable});
    EXPECT_EQ(a.console.Count("Check internet connection"), 1);
    // Coming back online doesn't start the second SDK, since set-up was the one time it was tried.
    // The calls below must then do nothing.
    a.world.System<Application>().SetReachability(NetReach::Wifi);
    a.StepSeconds(10);
    a.max().ShowRewardedAd(a.Grant());
    a.max().ShowTopBanner();
    a.StepSeconds(1);
    EXPECT_FALSE(a.Showing("secondary"));
    EXPECT_EQ(a.granted, 0);
}

TEST(SecondaryAdapter, OfflineLaterSkipsLoadsAndShowsAndStopsTheRetryChain) {
    Adapters a({"secondary:rewarded"});
    // Taken offline while the first retry is still waiting, so that retry finds no network when
    // its time comes.
    a.world.System<Application>().SetReachability(NetReach::NotReachable);
    const int failures = a.console.Count("Rewarded ad failed to load with error code");
    // Longer than the 64 s cap on a retry wait, so a chain still alive would have logged at least
    // one more failure.
    a.StepSeconds(200);
    EXPECT_EQ(a.console.Count("Rewarded ad failed to load with error code"), failures);
    a.max().ShowTopBanner();
    EXPECT_FALSE(a.Showing("secondary:banner"));
}

// Plays two videos and pays only in the first, to show which callback gets the reward and what one
// payment turns into.
TEST(SecondaryAdapter, TheLatestRewardCallbackWinsAndRevenueBecomesOneEventEach) {
    Adapters a;
    int first = 0;
    std::string why;
    // The first video is closed early: its callback stays in the slot, unrun.
    a.max().ShowRewardedAd([&first] { ++first; });
    a.StepSeconds(0.1);
    // A payment of zero still has to produce an event, with its value sent as 0.0.
    ASSERT_TRUE(a.stage().Act(AdAction::Paid, 0.0, &why)) << why;
    ASSERT_TRUE(a.stage().Act(AdAction::Close, 0, &why));
    a.StepSeconds(0.7);  // hidden: the adapter loads the next one
    ASSERT_TRUE(a.max().IsVideoLoaded());
    // Replaces the callback left over from the first video, so the reward earned now must not
    // reach `first`.
    a.max().ShowRewardedAd(a.Grant());
    a.StepSeconds(15.1);
    ASSERT_TRUE(a.stage().Act(AdAction::Close, 0, &why));
    a.StepSeconds(0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(a.granted, 1);

    const auto& events = a.world.System<AnalyticsService>().events();
    // Only the first video had a payment, so one event is right for two shows. The ASSERT also
    // guards the index below.
    ASSERT_EQ(events.size(), 1u);
    const AnalyticsEvent& e = events[0];
    EXPECT_EQ(e.name, "ad_impression");
    // The order counts, because parameters are compared position by position. The source and the
    // unit name come from ConfigText: "TestNet" is its network entry and "s/" its prefix for the
    // second SDK's units.
    const std::vector<std::pair<std::string, std::variant<std::string, double>>> want = {
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", std::string("TestNet")},
        {"ad_unit_name", std::string("s/RewardedAdUnitId")},
        {"ad_format", std::string("REWARDED")},
        {"value", 0.0},
        {"currency", std::string("USD")}};
    ASSERT_EQ(e.params.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(e.params[i].name, want[i].first);
        EXPECT_EQ(e.params[i].value, want[i].second) << want[i].first;
    }
}

TEST(SecondaryAdapter, AppOpenShownSeveralTimesStillGivesOneEventPerPayment) {
    Adapters a;
    AppOpenManager& open = a.Get<AppOpenManager>("AppOpen");
    open.ShowAdIfReady();  // nothing ready yet (asked before the SDK was up): loads
    a.StepSeconds(0.6);
    // Three rounds expose handlers that pile up. If every show added one more paid handler, the
    // rounds would log 1+2+3 = 6 events in place of 3.
    for (int i = 0; i < 3; ++i) {
        open.ShowAdIfReady();
        a.StepSeconds(0.1);
        // Fatal, because without an ad on screen the payment and the close below would have
        // nothing to act on.
        ASSERT_TRUE(a.Showing("secondary:appopen")) << i;
        std::string why;
        ASSERT_TRUE(a.stage().Act(AdAction::Paid, 0.01, &why));
        ASSERT_TRUE(a.stage().Act(AdAction::Close, 0, &why));
        a.StepSeconds(0.1);
        open.ShowAdIfReady();  // not ready: asks for the next one
        a.StepSeconds(0.6);
    }
    EXPECT_EQ(a.world.System<AnalyticsService>().Count("ad_impression"), 3);
}

TEST(AndroidToast, ShowsOnlyOnAndroidFromTheUiThread) {
    Adapters a;
    // The test world doesn't start out as Android, so this first call must be a no-op; the same
    // call after the platform switch is the contrast.
    a.max().MyShowToastMethod();
    EXPECT_EQ(a.console.Count("Running on UI thread"), 0);
    a.world.System<Application>().SetPlatform(PlatformKind::Android);
    a.max().MyShowToastMethod();
    EXPECT_EQ(a.console.Count("Running on UI thread"), 1);
    AndroidServices& android = a.world.System<AndroidServices>();
    EXPECT_EQ(android.shownTexts(),
              std::vector<std::string>{"Rewarded Video Not Loaded! Please Try Again Later"});
    ASSERT_EQ(android.toasts().size(), 1u);
    // toasts() holds what is on screen now, while shownTexts() keeps what was shown. The toast
    // must be gone after 2.1 s.
    a.StepSeconds(2.1);
    EXPECT_TRUE(android.toasts().empty());
}

// ---- Analytics start-up ---------------------------------------------------------------------

TEST(AnalyticsStartUp, AnUnavailableCheckIsOneErrorAndNoDefaultApp) {
    for (DependencyStatus s : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        test::TestWorld t;
        AnalyticsService& analytics = t.world.System<AnalyticsService>();
        // Must be set before the scene loads, since the component in it runs the dependency check
        // as it starts.
        analytics.SetDependencyResult(s);
        t.Load(R"({"objects": [{"id": "Init", "components": [{"type": "InitWithDefault"}]}]})");
        t.Step();
        const bool ok = s == DependencyStatus::Available;
        EXPECT_EQ(analytics.hasDefaultInstance(), ok);
        int errors = 0;
        for (auto& l : t.console.Captured())
            if (l.level == LogLevel::Error) ++errors;
        // Counts errors of any text, so a second, unexpected one fails too; the next check pins
        // down what the single error says.
        EXPECT_EQ(errors, ok ? 0 : 1);
        EXPECT_EQ(t.console.Count("analytics dependencies: UnavailableMissing"), ok ? 0 : 1);
        // Runs for both results: events are recorded even when the check failed and there is no
        // default instance.
        analytics.LogEvent("MainMenu_Play");  // events still pass
        EXPECT_EQ(analytics.Count("MainMenu_Play"), 1);
    }
}

}  // namespace
}  // namespace dog
