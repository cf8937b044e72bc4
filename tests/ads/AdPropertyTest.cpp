// Seeded random runs of the whole ad layer against what must always hold: every
// reward an SDK reports is granted once and nothing is granted without one,
// every handler runs on the main loop, nothing is left stuck on screen or
// suppressed, and no ad object outlives its world.
//
// A run is a random play session: rewarded, interstitial, banner and
// medium-rectangle requests from the screens, the player watching, closing and
// clicking, the app leaving and coming back, the network dropping and failing,
// and the SDK faults (late, doubled and lost rewards; events from other threads
// or from the caller's own). A failing run names its seed; replay it with
//   DOGSIM_AD_SEED=N ./dogsim_tests --gtest_filter='Seeds/AdProperty.*/0'
// which also prints what the run did. DOGSIM_AD_RUNS changes the number of runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "AdTestWorld.h"
#include "ads/MainLoopHop.h"

namespace dog {
namespace {

using M = MediationManager;

// Screens' show and hide operations the runs pick from.
using Op = void (M::*)();
const Op kViewOps[] = {
    &M::ShowBannerAd,
    &M::HideBannerAd,
    &M::ShowBannerAd2gameplay,
    &M::HideBannerAd2gameplay,
    &M::ShowNAtiveBannerAd_Exit_Reset,
    &M::HideNAtiveBannerAd_Exit_Reset,
    &M::ShowNAtiveBannerAd2_levelstart,
    &M::HideNAtiveBannerAd2_levelstart,
    &M::ShowNAtiveBannerAd3_Info_Pause,
    &M::HideNAtiveBannerAd3_Info_Pause,
    &M::ShowNAtiveBannerAd4_Success,
    &M::HideNAtiveBannerAd5_Success,
    &M::ShowNAtiveBannerAd4_Failed,
    &M::HideNAtiveBannerAd4_Failed,
};
using RewardedOp = void (M::*)(RewardCallback);
const RewardedOp kRewardedOps[] = {
    &M::ShowRewardedAd__SkipLvl,
    &M::ShowRewardedAd2__2XCoins,
    &M::ShowRewardedAd3__Coins100,
    &M::ShowRewardedAd4__ShehperdTutorial,
    &M::ShowRewardedAd5__TatraDogLevelOne,
    &M::ShowRewardedAd6__FishLevelOne,
    &M::ShowRewardedAd7__RunLevelTwo,
    &M::ShowRewardedAd8__NewBallLevelFour,
    &M::ShowRewardedAd9__GiveBallLevelFive,
    &M::ShowRewardedAd10__SwingsLevelSix,
    &M::ShowRewardedAd11__AmbulanceLevelEight,
    &M::ShowRewardedAd12__HouseLevelNine,
};
const char* kScopes[] = {"",
                         "primary",
                         "secondary",
                         "rewarded",
                         "interstitial",
                         "primary:rewarded",
                         "secondary:rewarded",
                         "banner",
                         "mrec",
                         "appopen"};

class Session : public test::TestWorld {
  public:
    explicit Session(std::uint32_t seed, bool trace)
        : test::TestWorld(RegisterAds), rng_(seed), trace_(trace) {
        for (bool* flag :
             {&M::fish, &M::Run, &M::NewBall, &M::GiveBall, &M::Swings, &M::Ambulance, &M::Houses,
              &BannerAd_Show_Hide::gameplaybanner, &BannerAd_Show_Hide::firstbanner})
            *flag = false;
        static const std::string config = test::ConfigText();
        world.System<AdsConfig>().LoadText(config, "ads.json");
        // A late reward comes well before the next load of the same unit can
        // answer: the second SDK names no show, so a later one is the next ad's.
        latency_ = Uniform(0.5, 1.0);
        stage().SetLatency(latency_);
        stage().SetRewardedSeconds(Uniform(0.5, 3.0));
        const int threads = Pick(100);
        stage().faults().threads = threads < 3    ? EventThread::Foreign
                                   : threads < 25 ? EventThread::Own
                                                  : EventThread::Caller;
        // The two persistent ad objects, as the boot scene carries them.
        world.CreateObject("Ads").AddComponent<M>();
        world.CreateObject("Max").AddComponent<MaxSDKManager>();
        Wait(Uniform(0, 2));
    }

    AdStage& stage() { return world.System<AdStage>(); }
    M* front() { return M::Instance.get(); }

    // One random thing a player, a screen or the network does.
    void Act() {
        const int what = Pick(100);
        M* m = front();
        if (what < 18) {
            const int n = Pick(12);
            Note("show rewarded " + std::to_string(n + 1));
            if (m) (m->*kRewardedOps[n])([this] { ++granted; });
        } else if (what < 24) {
            Note("show interstitial");
            if (m) m->ShowInterstalByPriority(1 + Pick(2));
        } else if (what < 36) {
            const int n = Pick(static_cast<int>(std::size(kViewOps)));
            Note("view op " + std::to_string(n));
            if (m) (m->*kViewOps[n])();
        } else if (what < 48) {
            Note("close");
            stage().Act(AdAction::Close, 0, nullptr);
        } else if (what < 52) {
            Note("click");
            stage().Act(AdAction::Click, 0, nullptr);
        } else if (what < 55) {
            Note("paid");
            stage().Act(AdAction::Paid, 0.01, nullptr);
        } else if (what < 60) {
            Note("reward action");
            stage().Act(AdAction::Reward, 0, nullptr);
        } else if (what < 66) {
            const bool pause = Pick(2) == 0;
            Note(pause ? "app pause" : "app resume");
            world.System<Application>().SetPaused(pause);
        } else if (what < 71) {
            const NetReach r[] = {NetReach::NotReachable, NetReach::Carrier, NetReach::Wifi};
            const int n = Pick(3);
            Note("net " + std::to_string(n));
            world.System<Application>().SetReachability(r[n]);
        } else if (what < 76) {
            const char* scope = kScopes[Pick(static_cast<int>(std::size(kScopes)))];
            const int fill = Pick(4);
            Note(std::string("fill ") + scope + " " + std::to_string(fill));
            if (fill == 3)
                stage().ClearFill();
            else
                stage().SetFill(AdScope::Parse(scope), static_cast<AdFill>(fill));
        } else if (what < 79) {
            Note("fail next show");
            stage().FailNextShow();
        } else if (what < 85) {
            const RewardReport r[] = {RewardReport::OnTime, RewardReport::AfterClose,
                                      RewardReport::Twice, RewardReport::Never};
            const int n = Pick(4);
            Note("reward report " + std::to_string(n));
            stage().faults().reward = r[n];
            stage().faults().rewardDelay = Uniform(0, latency_ * 0.3);
        } else if (what < 88) {
            Note("max rewarded");
            if (MaxSDKManager* max = MaxSDKManager::instance.get())
                max->ShowRewardedAd([this] { ++granted; });
        } else {
            Wait(Uniform(0.05, 3.0));
        }
    }

    // Closes whatever is up until nothing comes back, then lets every delayed
    // answer, reload and suppression run out.
    void Settle() {
        world.System<Application>().SetReachability(NetReach::Wifi);
        world.System<Application>().SetPaused(false);
        for (int i = 0; i < 8; ++i) {
            while (stage().fullScreen()) stage().Act(AdAction::Close, 0, nullptr);
            Wait(4);  // late rewards, reloads, the 3 s suppression, an app-open ad's 1 s
            if (!stage().fullScreen()) return;
        }
    }

    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += kStep) world.Step(kStep);
    }

    int granted = 0;
    std::string trace;

  private:
    static constexpr double kStep = 0.25;  // s a frame; the ad layer needs no finer time
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double Uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng_);
    }
    void Note(const std::string& what) {
        if (trace_) trace += what + "\n";
    }

    std::mt19937 rng_;
    bool trace_;
    double latency_ = 0.5;
};

// The failure text for one run, or "" when every invariant held.
std::string RunSession(std::uint32_t seed, bool trace, std::string* log) {
    const int adsBefore = primary::liveAdObjects;
    const int offBefore = ads::offMainLoopRuns;
    std::ostringstream why;
    {
        Session s(seed, trace);
        const int actions = 10 + static_cast<int>(seed % 21);
        for (int i = 0; i < actions; ++i) s.Act();
        s.Settle();
        const int reported = s.stage().rewardsReported();
        if (s.granted != reported)
            why << "granted " << s.granted << " rewards for " << reported << " reported; ";
        if (s.stage().fullScreen()) why << "a full-screen ad is still up; ";
        if (s.world.System<Application>().paused()) why << "the app stays paused; ";
        if (M* m = s.front(); m && m->showAppOpenAd) why << "app-open ads stay suppressed; ";
        if (ads::offMainLoopRuns != offBefore) why << "a handler ran off the main loop; ";
        if (log) {
            *log = s.trace;
            for (auto& l : s.console.Captured()) *log += "  | " + l.text + "\n";
        }
    }
    if (primary::liveAdObjects != adsBefore)
        why << primary::liveAdObjects - adsBefore << " ad objects outlived their world; ";
    return why.str();
}

// Ten shards of the seeds, so the test runner spreads them over its jobs.
constexpr int kShards = 10;
class AdProperty : public ::testing::TestWithParam<int> {};

TEST_P(AdProperty, RandomSessionsGrantEachReportedRewardOnceAndLeaveNothingStuck) {
    if (const char* one = std::getenv("DOGSIM_AD_SEED")) {
        if (GetParam() != 0) GTEST_SKIP() << "the replayed seed runs in shard 0";
        const auto seed = static_cast<std::uint32_t>(std::strtoul(one, nullptr, 10));
        std::string log;
        const std::string why = RunSession(seed, true, &log);
        std::cout << "seed " << seed << ":\n" << log;
        EXPECT_EQ(why, "") << "seed " << seed;
        return;
    }
    int runs = 10000;
    if (const char* n = std::getenv("DOGSIM_AD_RUNS")) runs = std::atoi(n);
    for (int i = GetParam(); i < runs; i += kShards) {
        const auto seed = static_cast<std::uint32_t>(i + 1);
        const std::string why = RunSession(seed, false, nullptr);
        if (!why.empty()) {
            ADD_FAILURE() << "seed " << seed << ": " << why
                          << "(replay with DOGSIM_AD_SEED=" << seed << ")";
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdProperty, ::testing::Range(0, kShards));

}  // namespace
}  // namespace dog
