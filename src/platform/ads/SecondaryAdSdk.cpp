/*
 * Simulates an ad network by moving one slot per format and ad unit through None, Loading, Ready
 * and Showing. The calls for each format forward to Load, Ready and Show for full-screen ads, or
 * to CreateView and SetViewVisible for banners and rectangles. Load results are queued in answers_
 * and decided when AfterFrame advances it. An ad on screen lives on the AdStage, which reports
 * clicks, payments, rewards and closing back through React. InitializeSdk must have been answered
 * first; until then these calls do no work.
 */
#include "platform/ads/SecondaryAdSdk.h"

#include "platform/engine/Application.h"

namespace dog {

using namespace secondary;

const char* secondary::ErrorCodeName(ErrorCode c) {
    switch (c) {
        case ErrorCode::NoFill:
            return "NoFill";
        case ErrorCode::NetworkError:
            return "NetworkError";
        case ErrorCode::InternalError:
            return "InternalError";
        case ErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case ErrorCode::DisplayFailed:
            return "DisplayFailed";
    }
    // Reached only by a value outside the enumerators, since each named one returns above.
    return "Unspecified";
}

namespace {
// The text ends up in AdInfo::AdFormat, so changing a string here changes what event handlers
// receive.
const char* InfoFormat(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
    }
    return "?";
}
}  // namespace

SecondaryAdSdk::SecondaryAdSdk(World& world) : world_(world) {}
SecondaryAdSdk::~SecondaryAdSdk() = default;

AdStage& SecondaryAdSdk::stage() {
    return world_.System<AdStage>();
}

// The latency is read when the work is queued, so changing it later affects only later requests.
void SecondaryAdSdk::After(std::function<void()> work) {
    answers_.After(stage().latency(), std::move(work));
}

void SecondaryAdSdk::AfterFrame(float) {
    // Unscaled time is used instead of the dt argument, so slowed or stopped game time does not
    // hold back the answers.
    answers_.Advance(world_.time().unscaledDeltaTime());
}

void SecondaryAdSdk::InitializeSdk() {
    if (sdkKey_.empty()) {
        world_.console().Log("SecondaryAdSdk: no SDK key is configured; ads stay off");
        return;
    }
    // A second call while the answer is pending, or after it, queues nothing, so the initialised
    // event is not raised again.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    After([this] {
        // The flags change before the event is raised, so a handler that asks IsInitialized gets
        // true.
        initialized_ = true;
        initializing_ = false;
        Raise([this] { OnSdkInitializedEvent.Raise(SdkConfiguration{}); });
    });
}

FullScreenEvents& SecondaryAdSdk::FullEvents(AdFormat f) {
    // Anything but Rewarded and AppOpen falls through to Interstitial, so view formats must go to
    // ViewEventsOf instead.
    return f == AdFormat::Rewarded ? Rewarded : f == AdFormat::AppOpen ? AppOpen : Interstitial;
}
ViewEvents& SecondaryAdSdk::ViewEventsOf(AdFormat f) {
    return f == AdFormat::MRec ? MRec : Banner;
}

// Load and show records leave revenue at 0; React passes the value that came with the action.
AdInfo SecondaryAdSdk::Info(AdFormat f, const std::string& unit, double revenue) const {
    return AdInfo{network_, unit, InfoFormat(f), revenue};
}

// An empty result means the ad filled. It is asked after the latency has passed, so a device that
// goes offline during the wait still fails the load. Offline wins over the fill rules; with no
// Application the device counts as online, and with no AdStage the load fills.
std::optional<ErrorInfo> SecondaryAdSdk::Answer(AdFormat f, const std::string& unit) const {
    const Application* app = world_.FindSystem<Application>();
    if (app && app->reachability() == NetReach::NotReachable)
        return ErrorInfo{ErrorCode::NetworkError, "the device is offline"};
    const AdStage* st = world_.FindSystem<AdStage>();
    switch (st ? st->FillFor(kName, f, unit) : AdFill::Fill) {
        case AdFill::Fill:
            return std::nullopt;
        case AdFill::NoFill:
            return ErrorInfo{ErrorCode::NoFill, "no fill"};
        case AdFill::Fail:
            return ErrorInfo{ErrorCode::InternalError, "internal error"};
    }
    return std::nullopt;
}

// ---- Full-screen formats --------------------------------------------------------------

void SecondaryAdSdk::Load(AdFormat f, const std::string& unit) {
    // Only a log line comes of this; no failure event is raised, so a caller must not wait for
    // one.
    if (!initialized_) {
        world_.console().Logf("SecondaryAdSdk: {} load of '{}' before initialisation; ignored",
                              AdFormatName(f), unit);
        return;
    }
    Slot& slot = slots_[{f, unit}];
    // A repeated load is dropped without an event while an ad is pending, held or on screen. After
    // a failure or a close the state is None and a new load goes through.
    if (slot.state == State::Loading || slot.state == State::Ready || slot.state == State::Showing)
        return;
    slot.state = State::Loading;
    // The capture copies the unit string, because the caller's reference may be gone when the
    // answer comes.
    After([this, f, unit] {
        Slot& s = slots_[{f, unit}];
        if (auto error = Answer(f, unit)) {
            // Back to None so the unit can be loaded again; nothing here retries by itself.
            s.state = State::None;
            Raise(
                [this, f, unit, e = *error] { FullEvents(f).OnAdLoadFailedEvent.Raise(unit, e); });
            return;
        }
        s.state = State::Ready;
        // Cleared for the new ad; otherwise a unit that had paid out once would refuse its next
        // reward.
        s.rewarded = false;
        Raise([this, f, unit, info = Info(f, unit)] {
            FullEvents(f).OnAdLoadedEvent.Raise(unit, info);
        });
    });
}

bool SecondaryAdSdk::Ready(AdFormat f, const std::string& unit) const {
    // Uses find rather than indexing, so asking about an unknown unit adds no slot.
    auto it = slots_.find({f, unit});
    return initialized_ && it != slots_.end() && it->second.state == State::Ready;
}

void SecondaryAdSdk::Show(AdFormat f, const std::string& unit) {
    if (!initialized_) return;
    // A unit that was never loaded gets an empty slot here and fails below as not ready.
    Slot& slot = slots_[{f, unit}];
    AdInfo info = Info(f, unit);
    std::optional<ErrorInfo> error;
    if (slot.state != State::Ready)
        error = ErrorInfo{ErrorCode::FullscreenAdNotReady, "no ad is ready"};
    else if (stage().fullScreen())
        error = ErrorInfo{ErrorCode::FullscreenAdAlreadyShowing, "another ad is showing"};
    else if (stage().TakeFailShow())
        error = ErrorInfo{ErrorCode::DisplayFailed, "the ad failed to display"};
    if (error) {
        // This covers a clash too: if A is on screen and B is ready, showing B fails and B must be
        // loaded again. Showing A a second time reports not ready and leaves A in Showing.
        if (slot.state == State::Ready) slot.state = State::None;  // a failed show uses the ad
        Raise([this, f, unit, e = *error, info] {
            FullEvents(f).OnAdDisplayFailedEvent.Raise(unit, e, info);
        });
        return;
    }
    // Set before the ad is staged, because React ignores rewards and closes for a slot that is not
    // Showing.
    slot.state = State::Showing;
    StagedAd ad;
    ad.sdk = kName;
    ad.format = f;
    ad.unit = unit;
    if (f == AdFormat::Rewarded) ad.rewardSeconds = stage().rewardedSeconds();
    ad.act = [this, f, unit](AdAction a, double v) { React(f, unit, a, v); };
    // The id is kept for Remove; 0 stands for nothing staged.
    slot.staged = stage().Put(std::move(ad));
    Raise([this, f, unit, info] { FullEvents(f).OnAdDisplayedEvent.Raise(unit, info); });
}

// The stage calls this through the act callback of each staged ad. Clicks and payments are passed
// on in any state, while rewards and closes depend on the slot.
void SecondaryAdSdk::React(AdFormat f, const std::string& unit, AdAction a, double value) {
    Slot& slot = slots_[{f, unit}];
    const bool view = f == AdFormat::Banner || f == AdFormat::MRec;
    AdInfo info = Info(f, unit, value);
    switch (a) {
        case AdAction::Click:
            if (view)
                Raise(
                    [this, f, unit, info] { ViewEventsOf(f).OnAdClickedEvent.Raise(unit, info); });
            else
                Raise([this, f, unit, info] { FullEvents(f).OnAdClickedEvent.Raise(unit, info); });
            return;
        case AdAction::Paid:
            if (view)
                Raise([this, f, unit, info] {
                    ViewEventsOf(f).OnAdRevenuePaidEvent.Raise(unit, info);
                });
            else
                Raise([this, f, unit, info] {
                    FullEvents(f).OnAdRevenuePaidEvent.Raise(unit, info);
                });
            return;
        case AdAction::Reward: {
            // One reward per loaded ad, and only while it is showing. The flag is set before the
            // faults are read, so even a withheld reward uses it up.
            if (f != AdFormat::Rewarded || slot.rewarded || slot.state != State::Showing) return;
            slot.rewarded = true;
            const AdFaults& faults = stage().faults();
            if (faults.reward == RewardReport::Never) return;
            // Noted once, when the reward is earned: Twice gives one note and two events, and
            // AfterClose is noted before its event goes out.
            stage().NoteRewardReported();
            if (faults.reward == RewardReport::AfterClose) {
                slot.lateReward = true;
                return;
            }
            RaiseReward(unit, info);
            if (faults.reward == RewardReport::Twice) RaiseReward(unit, info);
            return;
        }
        case AdAction::Close: {
            // Views leave the stage through SetViewVisible instead. A second close finds the state
            // None and stops here.
            if (view || slot.state != State::Showing) return;
            stage().Remove(slot.staged);
            slot.staged = 0;
            slot.state = State::None;
            // Raised ahead of any late reward, which is the order that the AfterClose fault is
            // meant to produce.
            Raise([this, f, unit, info] { FullEvents(f).OnAdHiddenEvent.Raise(unit, info); });
            if (!slot.lateReward) return;
            slot.lateReward = false;
            // With a delay of 2 the reward waits in answers_ for two more units of its time; with
            // 0 it is raised straight after the hidden event.
            const double delay = stage().faults().rewardDelay;
            if (delay > 0)
                answers_.After(delay, [this, unit, info] { RaiseReward(unit, info); });
            else
                RaiseReward(unit, info);
            return;
        }
    }
}

void SecondaryAdSdk::RaiseReward(const std::string& unit, const AdInfo& info) {
    Raise([this, unit, info] {
        Rewarded.OnAdReceivedRewardEvent.Raise(unit, Reward{"coins", 1}, info);
    });
}

// The format is part of the slot key, so the same unit string loaded as interstitial and as
// rewarded gives two independent ads.
void SecondaryAdSdk::LoadInterstitial(const std::string& unit) {
    Load(AdFormat::Interstitial, unit);
}
bool SecondaryAdSdk::IsInterstitialReady(const std::string& unit) const {
    return Ready(AdFormat::Interstitial, unit);
}
void SecondaryAdSdk::ShowInterstitial(const std::string& unit) {
    Show(AdFormat::Interstitial, unit);
}
void SecondaryAdSdk::LoadRewardedAd(const std::string& unit) {
    Load(AdFormat::Rewarded, unit);
}
bool SecondaryAdSdk::IsRewardedAdReady(const std::string& unit) const {
    return Ready(AdFormat::Rewarded, unit);
}
void SecondaryAdSdk::ShowRewardedAd(const std::string& unit) {
    Show(AdFormat::Rewarded, unit);
}
void SecondaryAdSdk::LoadAppOpenAd(const std::string& unit) {
    Load(AdFormat::AppOpen, unit);
}
bool SecondaryAdSdk::IsAppOpenAdReady(const std::string& unit) const {
    return Ready(AdFormat::AppOpen, unit);
}
void SecondaryAdSdk::ShowAppOpenAd(const std::string& unit) {
    Show(AdFormat::AppOpen, unit);
}

// ---- Banner and medium rectangle ---------------------------------------------------------

void SecondaryAdSdk::CreateView(AdFormat f, const std::string& unit, AdRect rect) {
    if (!initialized_) return;
    Slot& slot = slots_[{f, unit}];
    // The created flag is never cleared, so a unit's view is requested and placed once.
    if (slot.created) return;
    slot.created = true;
    slot.state = State::Loading;
    // Kept apart from the slot because StageView needs it later, when the ad is loaded and wanted
    // on screen.
    viewRects_[{f, unit}] = rect;
    After([this, f, unit] {
        Slot& s = slots_[{f, unit}];
        if (auto error = Answer(f, unit)) {
            s.state = State::None;
            Raise([this, f, unit, e = *error] {
                ViewEventsOf(f).OnAdLoadFailedEvent.Raise(unit, e);
            });
            return;
        }
        s.state = State::Ready;
        Raise([this, f, unit, info = Info(f, unit)] {
            ViewEventsOf(f).OnAdLoadedEvent.Raise(unit, info);
        });
        // A show request made during loading only set the visible flag; the view reaches the stage
        // here.
        if (s.visible) StageView(f, unit);
    });
}

void SecondaryAdSdk::StageView(AdFormat f, const std::string& unit) {
    Slot& s = slots_[{f, unit}];
    // Both the load answer and a show request lead here. The staged id prevents a second copy, and
    // a view still loading waits for its answer.
    if (s.staged || s.state != State::Ready) return;
    StagedAd ad;
    ad.sdk = kName;
    ad.format = f;
    ad.unit = unit;
    ad.rect = viewRects_[{f, unit}];
    ad.act = [this, f, unit](AdAction a, double v) { React(f, unit, a, v); };
    s.staged = stage().Put(std::move(ad));
}

void SecondaryAdSdk::SetViewVisible(AdFormat f, const std::string& unit, bool visible) {
    if (!initialized_) return;
    auto it = slots_.find({f, unit});
    // Showing a view before creating it is ignored and not remembered.
    if (it == slots_.end() || !it->second.created) return;
    it->second.visible = visible;
    if (visible) {
        StageView(f, unit);
    } else if (it->second.staged) {
        // Hiding keeps the slot Ready, so the next show stages the same ad without a new load.
        stage().Remove(it->second.staged);
        it->second.staged = 0;
    }
}

void SecondaryAdSdk::CreateBanner(const std::string& unit, BannerPosition) {
    // The position argument is unused, as its enum has a single value; the rectangle is fixed at
    // 320 by 50, top centre.
    CreateView(AdFormat::Banner, unit, AdRect{0, 0, 320, 50, AdAnchor::TopCenter});
}
void SecondaryAdSdk::ShowBanner(const std::string& unit) {
    SetViewVisible(AdFormat::Banner, unit, true);
}
void SecondaryAdSdk::HideBanner(const std::string& unit) {
    SetViewVisible(AdFormat::Banner, unit, false);
}
void SecondaryAdSdk::CreateMRec(const std::string& unit, MRecPosition) {
    CreateView(AdFormat::MRec, unit, AdRect{0, 0, 300, 250, AdAnchor::CenterLeft});
}
void SecondaryAdSdk::ShowMRec(const std::string& unit) {
    SetViewVisible(AdFormat::MRec, unit, true);
}
void SecondaryAdSdk::HideMRec(const std::string& unit) {
    SetViewVisible(AdFormat::MRec, unit, false);
}

}  // namespace dog
