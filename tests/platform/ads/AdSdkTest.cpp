// The two ad SDK simulators: loads answer after the latency on the simulated
// clock, on the SDK's own thread; fill, no fill and failure come from the
// stage's rules and the network; a rewarded ad rewards only when watched for
// its length; the configuration file's errors name the file and the entry.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ads/AdStage.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ads/PrimaryAdSdk.h"
#include "platform/ads/SecondaryAdSdk.h"
#include "platform/engine/Application.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace primary;

// What a handler saw, written on the SDK thread and read on the test's.
struct Seen {
    // Add runs on the SDK's thread while Take runs on the test's, so both take this lock before
    // touching events.
    std::mutex m;
    std::vector<std::string> events;
    // Can only go from true to false: a single Add on the main thread is enough to clear it for
    // good. It also stays true when nothing was logged, so tests check the events as well as this
    // flag.
    bool offMain = true;
    // Taken when the fixture is built, which gtest does on the thread that then runs the test
    // body.
    std::thread::id main = std::this_thread::get_id();
    void Add(std::string e) {
        std::lock_guard lock(m);
        if (std::this_thread::get_id() == main) offMain = false;
        events.push_back(std::move(e));
    }
    // Empties the log under the same lock it reads it with, so every check sees just the events
    // since the previous Take and none is lost in between.
    std::vector<std::string> Take() {
        std::lock_guard lock(m);
        return std::exchange(events, {});
    }
};

// Gives each test a fresh world with both SDKs configured but neither initialised. Tests move the
// simulated clock with StepSeconds and compare what the handlers logged in seen.
class AdSdk : public ::testing::Test, protected test::TestWorld {
  protected:
    // The registry callback is empty because these tests load no scene and need no component
    // types, only systems.
    AdSdk() : test::TestWorld([](TypeRegistry&) {}) {
        world.System<PrimaryAdSdk>().Configure("app-id");
        world.System<SecondaryAdSdk>().SetSdkKey("key");
        // The 0.6 second steps used throughout are chosen to pass this 0.5 second latency. Raising
        // it means lengthening those steps too.
        stage().SetLatency(0.5);
        stage().SetRewardedSeconds(15);
    }
    AdStage& stage() { return world.System<AdStage>(); }
    PrimaryAdSdk& primary() { return world.System<PrimaryAdSdk>(); }
    SecondaryAdSdk& secondary() { return world.System<SecondaryAdSdk>(); }

    // Steps past the latency and drains the "init" event, so a test's first Take starts clean. A
    // failed ASSERT here returns from this helper only; the calling test body carries on.
    void InitPrimary() {
        primary().Initialize([this](InitializationStatus) { seen.Add("init"); });
        StepSeconds(0.6);
        ASSERT_EQ(seen.Take(), std::vector<std::string>{"init"});
    }
    // Returns the ad, or null if the load failed or did not answer within the step. Callers that
    // expect an ad must run InitPrimary first.
    std::shared_ptr<RewardedAd> LoadRewarded() {
        std::shared_ptr<RewardedAd> got;
        // The callback runs on the SDK's thread and holds references to got and to this mutex, so
        // its answer has to arrive during the step below, while both locals still exist.
        std::mutex m;
        primary().LoadRewarded("unit/r", AdRequest::Builder().Build(),
                               [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
                                   std::lock_guard lock(m);
                                   got = ad;
                               });
        StepSeconds(0.6);
        std::lock_guard lock(m);
        return got;
    }

    Seen seen;
};

TEST_F(AdSdk, InitialisationAndLoadsAnswerAfterTheLatencyOnTheSdkThread) {
    primary().Initialize([this](InitializationStatus) { seen.Add("init"); });
    // 0.4 s falls short of the 0.5 s latency, so nothing may have arrived. The next 0.2 s brings
    // the clock to 0.6 s and the answer with it.
    StepSeconds(0.4);
    EXPECT_TRUE(seen.Take().empty());
    StepSeconds(0.2);
    EXPECT_EQ(seen.Take(), std::vector<std::string>{"init"});

    // Changed after initialisation, so the load below must follow the new value: silent at 1.9 s,
    // answered by 2.1 s.
    stage().SetLatency(2);
    primary().LoadInterstitial(
        "unit/i", AdRequest::Builder().Build(),
        [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            // Counts as loaded only with an ad and no error, so an answer carrying both would be
            // logged as "failed".
            seen.Add(ad && !e ? "loaded" : "failed");
        });
    StepSeconds(1.9);
    EXPECT_TRUE(seen.Take().empty());
    StepSeconds(0.2);
    EXPECT_EQ(seen.Take(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(seen.offMain);
}

// Runs the same rewarded load of "unit/r" against a table of rules. A rule applies when it names
// the format, the SDK with the format, or the unit; one for another SDK or another format leaves
// the load to fill.
TEST_F(AdSdk, FillRulesAndTheNetworkDecideEachLoad) {
    InitPrimary();
    struct Case {
        const char* rule;  // scope of the rule, then its fill
        AdFill fill;
        // Carrier counts as online: that row still gets its rule's "Internal error." and not the
        // offline message. In the last row the rule says fill, yet being offline wins.
        NetReach net;
        const char* answer;  // "ad" or the error message
    } cases[] = {
        {"", AdFill::Fill, NetReach::Wifi, "ad"},
        {"rewarded", AdFill::NoFill, NetReach::Wifi, "No fill."},
        {"primary:rewarded", AdFill::Fail, NetReach::Carrier, "Internal error."},
        {"secondary", AdFill::Fail, NetReach::Wifi, "ad"},  // another SDK's rule
        {"unit/r", AdFill::NoFill, NetReach::Wifi, "No fill."},
        {"interstitial", AdFill::NoFill, NetReach::Wifi, "ad"},
        {"", AdFill::Fill, NetReach::NotReachable, "Network error: the device is offline."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.answer);
        // Rules are kept on the stage, so without this a row would also be judged by the rules of
        // the rows before it.
        stage().ClearFill();
        stage().SetFill(AdScope::Parse(c.rule), c.fill);
        world.System<Application>().SetReachability(c.net);
        // Stays empty if the callback never comes, which the comparison tells apart from
        // "nothing", a callback with neither ad nor error.
        std::string answer;
        std::mutex m;
        primary().LoadRewarded("unit/r", AdRequest::Builder().Build(),
                               [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
                                   std::lock_guard lock(m);
                                   answer = ad ? "ad" : e ? e->GetMessage() : "nothing";
                               });
        StepSeconds(0.6);
        std::lock_guard lock(m);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(AdSdk, ARewardedAdRewardsOnlyOnceWatchedForItsLength) {
    InitPrimary();
    // Attaches the content events only. The reward travels separately, through the callback handed
    // to Show, so each Show below logs it for itself.
    auto subscribe = [this](RewardedAd& ad) {
        ad.OnAdFullScreenContentOpened += [this] { seen.Add("opened"); };
        ad.OnAdFullScreenContentClosed += [this] { seen.Add("closed"); };
        ad.OnAdFullScreenContentFailed += [this](AdError e) { seen.Add("failed " + e.message); };
    };

    // Closed after 10 of its 15 seconds: no reward.
    auto early = LoadRewarded();
    ASSERT_TRUE(early);
    subscribe(*early);
    early->Show([this](Reward) { seen.Add("reward"); });
    // Checked with no step in between: a show takes the stage at once, unlike a load, which waits
    // for the latency.
    EXPECT_TRUE(stage().Showing(AdScope::Parse("primary:rewarded")));
    // An ad is used up by being shown, so it already refuses while it is still on screen.
    EXPECT_FALSE(early->CanShowAd());
    StepSeconds(10);
    std::string why;
    ASSERT_TRUE(stage().Act(AdAction::Close, 0, &why)) << why;
    // Takes the clock to 30 s after the show, well past the 15 s mark, to prove that closing ends
    // the count and no late reward arrives.
    StepSeconds(20);
    EXPECT_EQ(seen.Take(), (std::vector<std::string>{"opened", "closed"}));

    // Watched to the end: one reward, however long it stays up.
    auto full = LoadRewarded();
    subscribe(*full);
    full->Show([this](Reward) { seen.Add("reward"); });
    // 14.9 s is just short of the 15 s length, so only "opened" is logged. The next 10 s reach
    // 24.9 s and must add exactly one reward.
    StepSeconds(14.9);
    EXPECT_EQ(seen.Take(), std::vector<std::string>{"opened"});
    StepSeconds(10);
    ASSERT_TRUE(stage().Act(AdAction::Close, 0, &why));
    EXPECT_EQ(seen.Take(), (std::vector<std::string>{"reward", "closed"}));

    // A shown ad cannot show again; a show over another full-screen ad fails.
    full->Show([this](Reward) { seen.Add("reward"); });
    // All loads in this part succeed while earlier ads are used up or showing. Only showing is
    // exclusive, not loading.
    auto third = LoadRewarded();
    subscribe(*third);
    auto fourth = LoadRewarded();
    subscribe(*fourth);
    // These shows pass no reward callback, since only the content events are compared below.
    third->Show(nullptr);
    fourth->Show(nullptr);
    EXPECT_FALSE(fourth->CanShowAd()) << "a failed show uses the ad up";
    // Closes the third ad, so that the fifth can fail for one reason only, the failure ordered by
    // FailNextShow.
    ASSERT_TRUE(stage().Act(AdAction::Close, 0, &why));
    auto fifth = LoadRewarded();
    subscribe(*fifth);
    stage().FailNextShow();
    fifth->Show(nullptr);
    // In order: full refused as already shown, third opened, fourth refused because third is up,
    // third closed, fifth failing to present. The first entry comes through the subscription made
    // on full earlier.
    EXPECT_EQ(seen.Take(),
              (std::vector<std::string>{"failed The ad has already been shown.", "opened",
                                        "failed Another full-screen ad is showing.", "closed",
                                        "failed The ad failed to present."}));
    EXPECT_TRUE(seen.offMain);
}

// Follows one medium rectangle through load, hide, show and destroy, checking both its events and
// what the stage holds.
TEST_F(AdSdk, BannerViewsStandWhereTheyArePutOnceLoadedAndShown) {
    InitPrimary();
    auto mrec =
        primary().CreateBannerView("unit/m", AdSize::MediumRectangle, AdPosition::Offset(0, 70));
    mrec->OnBannerAdLoaded += [this] { seen.Add("loaded"); };
    mrec->OnAdImpressionRecorded += [this] { seen.Add("impression"); };
    mrec->LoadAd(AdRequest::Builder().Build());
    // Hidden before the load can answer, so the answer brings "loaded" alone: nothing on the stage
    // and no impression yet.
    mrec->Hide();
    StepSeconds(0.6);
    EXPECT_EQ(seen.Take(), std::vector<std::string>{"loaded"});
    EXPECT_FALSE(stage().Showing(AdScope::Parse("mrec")));
    mrec->Show();
    ASSERT_EQ(stage().shown().size(), 1u);
    // The position comes from Offset(0, 70) and the 300 by 250 size from MediumRectangle. All of
    // it is read before the Hide below changes what the stage shows.
    const AdRect& r = stage().shown()[0].rect;
    EXPECT_EQ(r.anchor, AdAnchor::Offset);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 70);
    EXPECT_EQ(r.w, 300);
    EXPECT_EQ(r.h, 250);
    mrec->Hide();
    mrec->Show();  // one impression per load
    // Destroyed while visible, so the empty stage checked next is the work of Destroy and not of
    // an earlier Hide.
    mrec->Destroy();
    EXPECT_TRUE(stage().shown().empty());
    EXPECT_EQ(seen.Take(), std::vector<std::string>{"impression"});
}

// This SDK reports through events on the SDK object that carry the unit id, not through a callback
// per load, so one subscription covers every load in the test.
TEST_F(AdSdk, TheSecondSdkDoesNothingBeforeItsInitialisationAndReportsRevenue) {
    secondary().Rewarded.OnAdLoadedEvent +=
        [this](std::string u, secondary::AdInfo) { seen.Add("loaded " + u); };
    secondary().Rewarded.OnAdRevenuePaidEvent += [this](std::string, secondary::AdInfo i) {
        seen.Add(i.NetworkName + " " + i.AdFormat + " " + std::to_string(i.Revenue));
    };
    secondary().Rewarded.OnAdLoadFailedEvent += [this](std::string, secondary::ErrorInfo e) {
        seen.Add(std::string("failed ") + secondary::ErrorCodeName(e.Code));
    };
    // A load before initialisation is dropped, not queued and not reported as failed: a full
    // second later the log is empty, and the final list holds only the two later loads.
    secondary().LoadRewardedAd("unit/s");
    StepSeconds(1);
    EXPECT_TRUE(seen.Take().empty());
    EXPECT_FALSE(secondary().IsRewardedAdReady("unit/s"));

    secondary().InitializeSdk();
    StepSeconds(0.6);
    ASSERT_TRUE(secondary().IsInitialized());
    // Kept offline until the first load has answered, then restored, so the two loads give one
    // failure and one success in that order.
    world.System<Application>().SetReachability(NetReach::NotReachable);
    secondary().LoadRewardedAd("unit/s");
    StepSeconds(0.6);
    world.System<Application>().SetReachability(NetReach::Wifi);
    secondary().LoadRewardedAd("unit/s");
    StepSeconds(0.6);
    ASSERT_TRUE(secondary().IsRewardedAdReady("unit/s"));
    secondary().ShowRewardedAd("unit/s");
    std::string why;
    // The 0.25 given here comes back as the event's Revenue, and std::to_string prints it with six
    // decimals, hence "0.250000".
    ASSERT_TRUE(stage().Act(AdAction::Paid, 0.25, &why)) << why;
    EXPECT_EQ(seen.Take(), (std::vector<std::string>{"failed NetworkError", "loaded unit/s",
                                                     "SimNetwork REWARDED 0.250000"}));
    EXPECT_TRUE(seen.offMain);
}

struct ConfigCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters and digits.
    const char* name;
    const char* text;
    const char* error;  // part of the console error; null: the file is good
};

class AdsConfigFile : public ::testing::TestWithParam<ConfigCase>, protected test::TestWorld {
  protected:
    AdsConfigFile() : test::TestWorld([](TypeRegistry&) {}) {}
};

// Loads each text under a fixed file name. A bad one must give a single console line with the file
// and the entry, and must configure nothing.
TEST_P(AdsConfigFile, NamesTheFileAndTheEntryAndLeavesTheSdksOff) {
    const ConfigCase& c = GetParam();
    AdsConfig& config = world.System<AdsConfig>();
    const bool ok = config.LoadText(c.text, "config/ads.json");
    EXPECT_EQ(ok, c.error == nullptr);
    if (c.error) {
        EXPECT_EQ(console.Count(std::string("config: config/ads.json: ") + c.error), 1)
            << console.Count("config");
        // No id reached the SDK: it never initialises.
        world.System<PrimaryAdSdk>().Initialize(nullptr);
        // Holds even for rows whose primary section is good, such as BadFill and NegativeLatency:
        // their appId is "a", yet it is not handed over, because one bad entry anywhere rejects
        // the whole file.
        EXPECT_EQ(console.Count("no application id is configured"), 1);
    } else {
        // Only the row with a null error gets here, so these units are the ones in Good. Another
        // good row would need the same "p/banner" entry and no "nope".
        EXPECT_EQ(config.Unit("primary", "banner"), "p/banner");
        EXPECT_EQ(config.Unit("secondary", "nope"), std::nullopt);
        // A missing unit is found at lookup, not at load: the file loads well, and asking for
        // "nope" gives no value and one console line naming the entry.
        EXPECT_EQ(console.Count("config: config/ads.json: secondary.adUnits.nope is missing"), 1);
    }
}

// Each bad row breaks one rule. NoAppId also has an empty secondary section, but looks only for
// the primary.appId message.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsConfigFile,
    ::testing::Values(ConfigCase{"Good",
                                 R"({"primary": {"appId": "a", "adUnits": {"banner": "p/banner"}},
                       "secondary": {"sdkKey": "k", "adUnits": {}},
                       "simulation": {"latency": 1, "fill": {"*": "no-fill"}}})",
                                 nullptr},
                      ConfigCase{"NotJson", "{primary", "not valid JSON"},
                      ConfigCase{"NoSecondary", R"({"primary": {"appId": "a", "adUnits": {}}})",
                                 "secondary is missing"},
                      ConfigCase{"NoAppId", R"({"primary": {"adUnits": {}}, "secondary": {}})",
                                 "primary.appId is missing or not a string"},
                      ConfigCase{"UnitNotAString",
                                 R"({"primary": {"appId": "a", "adUnits": {"banner": 3}},
                       "secondary": {"sdkKey": "k", "adUnits": {}}})",
                                 "primary.adUnits.banner is not a non-empty string"},
                      ConfigCase{"BadFill",
                                 R"({"primary": {"appId": "a", "adUnits": {}},
                       "secondary": {"sdkKey": "k", "adUnits": {}},
                       "simulation": {"fill": {"rewarded": "sometimes"}}})",
                                 "simulation.fill.rewarded is not"},
                      ConfigCase{"NegativeLatency",
                                 R"({"primary": {"appId": "a", "adUnits": {}},
                       "secondary": {"sdkKey": "k", "adUnits": {}},
                       "simulation": {"latency": -1}})",
                                 "simulation.latency is not a number of seconds >= 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dog
