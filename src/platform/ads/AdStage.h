#pragma once
// The simulated ad world both ad SDKs share: what the network serves (fill,
// no fill or failure per SDK, format and ad unit; load latency) and what is on
// the screen (banners and medium rectangles at their rectangles, at most one
// full-screen ad). Play scripts and the window act on the screen through it:
// click, close, watch to the reward, a paid event.
//
// `world.System<AdStage>()`; main loop only. Each SDK raises its events on its
// own thread (ServiceThread); the stage never calls game code itself.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/ServiceThread.h"
#include "platform/engine/World.h"

namespace dog {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat f);  // "banner", "mrec", "interstitial", "rewarded", "appopen"
std::optional<AdFormat> ParseAdFormat(std::string_view name);

enum class AdFill { Fill, NoFill, Fail };

// Which loads a rule covers; an empty part covers every value.
struct AdScope {
    std::string sdk;  // "primary", "secondary"
    std::optional<AdFormat> format;
    std::string unit;  // one ad unit
    // "", "primary", "rewarded", "secondary:banner", or an ad unit.
    static AdScope Parse(std::string_view text);
};

// Screen rectangle in SDK units (dp), top-left origin. An anchored rectangle
// takes its place from the screen size: x and y are then ignored.
enum class AdAnchor { Offset, TopCenter, CenterLeft };
struct AdRect {
    float x = 0, y = 0, w = 0, h = 0;
    AdAnchor anchor = AdAnchor::Offset;
};

// What a player can do to an ad on screen. The SDK that put it there reacts.
enum class AdAction { Click, Close, Reward, Paid };

// One ad the stage shows.
struct StagedAd {
    int id = 0;
    std::string sdk;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    AdRect rect;                // banners; full-screen ads cover the screen
    bool clickThrough = false;  // the page a banner click opened (closes back to the banner)
    double shownSeconds = 0;    // real seconds on screen
    double rewardSeconds = 0;   // rewarded: length to watch for the reward; 0 = none
    bool rewardGiven = false;
    std::function<void(AdAction, double)> act;  // the SDK's reaction, on the main loop
};

// Faults real SDK integrations meet, switched on by tests and play scripts.
// How an SDK reports the reward of a rewarded ad watched to its end:
enum class RewardReport {
    OnTime,      // once, while the ad is up
    AfterClose,  // once, `rewardDelay` s after the ad's close notice
    Twice,       // the same reward reported two times
    Never,       // not at all (the viewer watched, the SDK lost it)
};
// Where an SDK raises its notifications:
enum class EventThread {
    Own,      // its own thread, in order (the default)
    Foreign,  // a new thread for every notification
    Caller,   // the calling thread, at once (often the main loop)
};
struct AdFaults {
    RewardReport reward = RewardReport::OnTime;
    double rewardDelay = 0;  // s, AfterClose
    EventThread threads = EventThread::Own;
};

// An SDK's answers that come after the network's latency, on the SDK's own count of
// real seconds. Work queued while due work runs waits for a later frame, however short
// the latency.
class DelayedAnswers {
  public:
    void After(double latency, std::function<void()> work) {
        pending_.push_back({now_ + latency, std::move(work)});
    }
    void Advance(double seconds);  // runs what is due by then
    std::size_t size() const { return pending_.size(); }

  private:
    struct Pending {
        double due;
        std::function<void()> work;
    };
    std::vector<Pending> pending_;
    double now_ = 0;
};

class AdStage : public WorldSystem {
  public:
    explicit AdStage(World& world) : world_(world) {}

    // ---- The network ----
    // Rules apply in order, the last that covers a load decides; nothing covers: fill.
    void SetFill(const AdScope& scope, AdFill fill);
    void ClearFill() { rules_.clear(); }
    AdFill FillFor(std::string_view sdk, AdFormat format, std::string_view unit) const;
    double latency() const { return latency_; }  // s from a load to its answer
    void SetLatency(double seconds) { latency_ = seconds < 0 ? 0 : seconds; }
    double rewardedSeconds() const { return rewardedSeconds_; }
    void SetRewardedSeconds(double s) { rewardedSeconds_ = s; }
    // `ads fail-show`: the next full-screen show fails.
    void FailNextShow() { failNextShow_ = true; }
    bool TakeFailShow();
    AdFaults& faults() { return faults_; }
    const AdFaults& faults() const { return faults_; }
    // Raises one SDK notification where the faults say (else on `own`).
    void RaiseEvent(ServiceThread& own, std::function<void()> event) const;
    // Rewards the SDKs have committed to report, one per rewarded show at most:
    // what a player has earned, for tests to hold the grants against.
    int rewardsReported() const { return rewardsReported_; }
    void NoteRewardReported() { ++rewardsReported_; }

    // ---- The screen ----
    // As on a phone, an interstitial, rewarded or app-open ad pauses the app
    // while it is up and the app resumes when it closes (Application::SetPaused;
    // on by default).
    void SetFullScreenPausesApp(bool on) { pausesApp_ = on; }
    // Adds or removes one ad; returns its id.
    int Put(StagedAd ad);
    void Remove(int id);
    const StagedAd* Find(int id) const;
    const StagedAd* fullScreen() const;                          // the full-screen ad up, if any
    const std::vector<StagedAd>& shown() const { return ads_; }  // in show order
    bool Showing(std::string_view sdk, AdFormat format) const;   // sdk "" = either
    bool Showing(const AdScope& scope) const;  // a banner's click-through page does not count

    // ---- What a player does (scripts, window). False with `why` when nothing fits. ----
    bool Act(AdAction action, double value, std::string* why);
    bool CloseAd(int id);                                   // the window's close button
    bool ActOn(int id, AdAction action, double value = 0);  // the window's clicks

    // Reads "fill", "latency", "rewardedSeconds" of an ads config section.
    void Configure(const nlohmann::json& section);

    void AfterFrame(float dt) override;  // rewarded ads earn their reward once watched

  private:
    World& world_;
    std::vector<std::pair<AdScope, AdFill>> rules_;
    double latency_ = 0.5;
    double rewardedSeconds_ = 15;
    bool failNextShow_ = false;
    AdFaults faults_;
    int rewardsReported_ = 0;
    bool pausesApp_ = true;
    bool pausedApp_ = false;  // the stage paused the app for the ad up now
    std::vector<StagedAd> ads_;
    int nextId_ = 1;
};

}  // namespace dog
