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

    // ---- The screen ----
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
    std::vector<StagedAd> ads_;
    int nextId_ = 1;
};

}  // namespace dog
