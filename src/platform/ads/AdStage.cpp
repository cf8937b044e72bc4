/*
 * Simulates an ad network and the screen its ads appear on. Fill rules, latency and faults decide
 * how requests and events turn out, while `ads_` holds what is on screen in the order it was put
 * there. Put and Remove change that list and pause or resume the application around full-screen
 * ads; Act, ActOn and AfterFrame send actions back to an ad through its own `act` callback. Those
 * callbacks may change the list, so they are copied out of it before they run.
 */
#include "platform/ads/AdStage.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/Application.h"

namespace dog {

// Runs the answers that have come due, in the order they stand in the queue and not by due time.
void DelayedAnswers::Advance(double seconds) {
    now_ += seconds;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
        // would otherwise miss an answer due at 1.
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the scan, because an answer may queue another and so invalidate the iterator. A
    // new entry waits for the next Advance, even if it is already due.
    for (auto& p : due) p.work();
}

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "?";
}

// Compares against AdFormatName so that both directions share one spelling. A new format has to be
// added to this list as well as to the switch.
std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::AppOpen})
        if (name == AdFormatName(f)) return f;
    return std::nullopt;
}

// Fields left empty match everything. "primary" sets just the SDK, "rewarded" just the format,
// "primary:banner" both; text that names no format is taken as a unit. The first colon splits, so
// a unit with a colon of its own needs an SDK in front.
AdScope AdScope::Parse(std::string_view text) {
    AdScope s;
    if (text.empty()) return s;
    std::string_view rest = text;
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        s.sdk = std::string(text.substr(0, colon));
        rest = text.substr(colon + 1);
    } else if (text == "primary" || text == "secondary") {
        s.sdk = std::string(text);
        return s;
    }
    if (auto f = ParseAdFormat(rest))
        s.format = f;
    else
        s.unit = std::string(rest);
    return s;
}

// ---- The network ------------------------------------------------------------------

void AdStage::SetFill(const AdScope& scope, AdFill fill) {
    rules_.emplace_back(scope, fill);
}

AdFill AdStage::FillFor(std::string_view sdk, AdFormat format, std::string_view unit) const {
    // Searched backwards, so the rule added last wins, not the narrowest one. With no-fill for
    // everything and then fill for banners, a banner fills and an interstitial does not.
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
        const AdScope& s = it->first;
        if (!s.sdk.empty() && s.sdk != sdk) continue;
        if (s.format && *s.format != format) continue;
        if (!s.unit.empty() && s.unit != unit) continue;
        return it->second;
    }
    return AdFill::Fill;
}

// With Foreign and Caller the event has finished when this returns, so it must not wait for
// something the caller does later. With Own it is handed to the service thread.
void AdStage::RaiseEvent(ServiceThread& own, std::function<void()> event) const {
    switch (faults_.threads) {
        case EventThread::Own:
            own.Post(std::move(event));
            return;
        case EventThread::Foreign: {
            std::thread t(std::move(event));
            t.join();  // one at a time, so runs still repeat exactly
            return;
        }
        case EventThread::Caller:
            event();
            return;
    }
}

// Reading the flag clears it, so one request fails one show.
bool AdStage::TakeFailShow() {
    bool f = failNextShow_;
    failNextShow_ = false;
    return f;
}

void AdStage::Configure(const nlohmann::json& section) {
    if (auto it = section.find("latency"); it != section.end() && it->is_number())
        SetLatency(it->get<double>());
    if (auto it = section.find("rewardedSeconds"); it != section.end() && it->is_number())
        SetRewardedSeconds(it->get<double>());
    // The library's default object iterates in key order, not file order, and later rules win. "*"
    // sorts before letters, so a scope such as "banner" overrides it wherever it stands in the
    // file.
    if (auto it = section.find("fill"); it != section.end() && it->is_object())
        for (auto& [scope, value] : it->items()) {
            if (!value.is_string()) continue;
            std::string v = value.get<std::string>();
            // Any string other than "no-fill" and "fail" counts as fill.
            AdFill f = v == "no-fill" ? AdFill::NoFill : v == "fail" ? AdFill::Fail : AdFill::Fill;
            SetFill(AdScope::Parse(scope == "*" ? "" : scope), f);
        }
}

// ---- The screen ----------------------------------------------------------------------

// An interstitial, rewarded or app-open ad (not a banner's click-through page,
// which a browser would show outside the app).
static bool PausesApp(const StagedAd& a) {
    return !a.clickThrough && (a.format == AdFormat::Interstitial ||
                               a.format == AdFormat::Rewarded || a.format == AdFormat::AppOpen);
}

int AdStage::Put(StagedAd ad) {
    ad.id = nextId_++;
    const bool full = PausesApp(ad);
    ads_.push_back(std::move(ad));
    // Taken before SetPaused, whose hooks may add or remove ads and so change what back() is.
    const int id = ads_.back().id;
    if (full && pausesApp_ && !pausedApp_) {
        Application* app = world_.FindSystem<Application>();
        // If something else has paused the application, `pausedApp_` stays false and Remove will
        // not resume it.
        if (app && !app->paused()) {
            pausedApp_ = true;
            app->SetPaused(true);  // the hooks may act on the screen: `ads_` is settled
        }
    }
    return id;
}

void AdStage::Remove(int id) {
    std::erase_if(ads_, [id](const StagedAd& a) { return a.id == id; });
    // With two pausing ads up, removing one leaves the application paused; the second removal
    // resumes it. The flag is cleared first, so hooks that put up a new ad find the state settled.
    if (pausedApp_ && std::none_of(ads_.begin(), ads_.end(), PausesApp)) {
        pausedApp_ = false;
        if (Application* app = world_.FindSystem<Application>()) app->SetPaused(false);
    }
}

// The pointer leads into `ads_` and holds only until the list next changes; the same goes for
// fullScreen.
const StagedAd* AdStage::Find(int id) const {
    for (auto& a : ads_)
        if (a.id == id) return &a;
    return nullptr;
}

// Unlike PausesApp, this counts a click-through page: it covers the screen and can be closed, but
// does not pause the application.
static bool IsFullScreen(const StagedAd& a) {
    return a.clickThrough || a.format == AdFormat::Interstitial || a.format == AdFormat::Rewarded ||
           a.format == AdFormat::AppOpen;
}

const StagedAd* AdStage::fullScreen() const {
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if (IsFullScreen(*it)) return &*it;
    return nullptr;
}

// A click-through page carries a format too, but is skipped so that it does not pass for the ad
// itself.
bool AdStage::Showing(std::string_view sdk, AdFormat format) const {
    for (auto& a : ads_)
        if (!a.clickThrough && a.format == format && (sdk.empty() || a.sdk == sdk)) return true;
    return false;
}

bool AdStage::Showing(const AdScope& scope) const {
    for (auto& a : ads_)
        if (!a.clickThrough && (scope.sdk.empty() || a.sdk == scope.sdk) &&
            (!scope.format || a.format == *scope.format) &&
            (scope.unit.empty() || a.unit == scope.unit))
            return true;
    return false;
}

// Acts on the full-screen ad if one is up, else on the newest banner. The SDK's
// reaction may change the screen, so it gets a copy of its callback.
bool AdStage::Act(AdAction action, double value, std::string* why) {
    const StagedAd* target = fullScreen();
    // Close and Reward need a full-screen ad; other actions fall back to the ad put up last.
    if (!target && action != AdAction::Close && action != AdAction::Reward && !ads_.empty())
        target = &ads_.back();
    if (!target) {
        if (why)
            *why = action == AdAction::Close || action == AdAction::Reward
                       ? "no full-screen ad is on screen"
                       : "no ad is on screen";
        return false;
    }
    if (action == AdAction::Reward && target->format != AdFormat::Rewarded) {
        if (why)
            *why = std::string("the ad on screen is ") + AdFormatName(target->format) +
                   ", not rewarded";
        return false;
    }
    auto act = target->act;
    if (act) act(action, value);
    return true;
}

bool AdStage::CloseAd(int id) {
    return ActOn(id, AdAction::Close);
}

// Returns false for an ad without a callback, whereas Act returns true once it has accepted a
// target.
bool AdStage::ActOn(int id, AdAction action, double value) {
    const StagedAd* a = Find(id);
    if (!a || !a->act) return false;
    auto act = a->act;  // the reaction may change the screen
    act(action, value);
    return true;
}

void AdStage::AfterFrame(float) {
    // Unscaled, so the time an ad has been shown does not follow the game's time scale.
    const double dt = world_.time().unscaledDeltaTime();
    std::vector<std::function<void(AdAction, double)>> earned;
    for (auto& a : ads_) {
        a.shownSeconds += dt;
        // The reward is given once: with `rewardSeconds` 5 and frames of 0.5 s, the tenth frame
        // reaches 5.0 and sets the flag. The callbacks wait until the loop is over, since one that
        // removes its ad would break the iteration.
        if (a.rewardSeconds > 0 && !a.rewardGiven && a.shownSeconds >= a.rewardSeconds) {
            a.rewardGiven = true;
            earned.push_back(a.act);
        }
    }
    for (auto& act : earned)
        if (act) act(AdAction::Reward, 0);
}

}  // namespace dog
