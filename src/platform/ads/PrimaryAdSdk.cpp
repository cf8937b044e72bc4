/*
 * Simulates an ad network on the main loop. Requests queue work in answers_, AfterFrame runs what
 * has come due, and results reach the game's handlers through Raise, which leaves the choice of
 * thread to the stage. An ad on screen is an entry in AdStage whose `act` callback leads the
 * player's actions back into React. The ad objects remember the stage id of what they put up, with
 * 0 for nothing, and that id guards against removing or closing twice. Loads can fill only after
 * Initialize has answered.
 */
#include "platform/ads/PrimaryAdSdk.h"

#include "platform/engine/Application.h"

namespace dog {

using namespace primary;

PrimaryAdSdk::PrimaryAdSdk(World& world) : world_(world) {}
PrimaryAdSdk::~PrimaryAdSdk() = default;

AdStage& PrimaryAdSdk::stage() {
    return world_.System<AdStage>();
}

// The latency is read when the work is queued, so changing it later does not move answers already
// waiting.
void PrimaryAdSdk::After(std::function<void()> work) {
    answers_.After(stage().latency(), std::move(work));
}

void PrimaryAdSdk::AfterFrame(float) {
    // Counts unscaled time rather than the frame's dt, so the game's time scale does not stretch
    // or stop the network's latency.
    answers_.Advance(world_.time().unscaledDeltaTime());
}

void PrimaryAdSdk::RunOnMainLoop(std::function<void()> work) {
    world_.Post(std::move(work));
}

void PrimaryAdSdk::Initialize(std::function<void(InitializationStatus)> done) {
    // Without an id `done` is never called; callers must not wait for it.
    if (appId_.empty()) {
        world_.console().Log("PrimaryAdSdk: no application id is configured; ads stay off");
        return;
    }
    if (initialized_ || initializing_) {
        // A second call answers like the first, without starting again.
        if (initialized_ && done) Raise([done] { done(InitializationStatus{}); });
        return;
    }
    initializing_ = true;
    After([this, done] {
        // Set before the event is raised, so a handler that reacts to `done` finds the SDK ready.
        initialized_ = true;
        initializing_ = false;
        if (done) Raise([done] { done(InitializationStatus{}); });
    });
}

// Runs when a load comes due, not when it is requested: going offline during the latency fails the
// load, and one requested before initialization finished can still fill. The first matching error
// wins, so an offline device hides an empty unit. With no Application the device counts as online,
// and with no stage every load that gets this far fills.
std::optional<AdError> PrimaryAdSdk::Answer(AdFormat format, const std::string& unit) const {
    const Application* app = world_.FindSystem<Application>();
    if (app && app->reachability() == NetReach::NotReachable)
        return AdError{"Network error: the device is offline."};
    if (!initialized_) return AdError{"The SDK is not initialized."};
    if (unit.empty()) return AdError{"Invalid ad unit id: empty."};
    switch (world_.FindSystem<AdStage>()
                ? world_.FindSystem<AdStage>()->FillFor(kName, format, unit)
                : AdFill::Fill) {
        case AdFill::Fill:
            return std::nullopt;
        case AdFill::NoFill:
            return AdError{"No fill."};
        case AdFill::Fail:
            return AdError{"Internal error."};
    }
    return std::nullopt;
}

// ---- Banner views ------------------------------------------------------------------

std::shared_ptr<BannerView> PrimaryAdSdk::CreateBannerView(std::string unit, AdSize size,
                                                           AdPosition position) {
    auto view = std::make_shared<BannerView>();
    view->sdk_ = this;
    view->unit_ = std::move(unit);
    view->rect_.anchor = position.anchor;
    view->rect_.x = static_cast<float>(position.x);
    view->rect_.y = static_cast<float>(position.y);
    // The height later tells the formats apart: LoadAd, Stage and React take anything over 100 as
    // a medium rectangle, so 50 is a banner and 250 an MRec. A new size must stay on the right
    // side of that limit.
    view->rect_.w = size == AdSize::Banner ? 320.0f : 300.0f;
    view->rect_.h = size == AdSize::Banner ? 50.0f : 250.0f;
    return view;
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // Only the newest load of a view answers. After two quick calls the serial is 2, so the first
    // answer arrives with 1, does not match and ends without any event.
    const int serial = ++loadSerial_;
    // The waiting work holds the view weakly, so a view its owner has let go of is freed and its
    // load goes unanswered.
    std::weak_ptr<BannerView> weak = shared_from_this();
    const AdFormat format = rect_.h > 100 ? AdFormat::MRec : AdFormat::Banner;
    sdk_->After([weak, serial, format] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || serial != self->loadSerial_) return;
        auto error = self->sdk_->Answer(format, self->unit_);
        // A failed load leaves loaded_ alone, so an ad from an earlier load stays up or can still
        // be shown.
        if (error) {
            self->sdk_->Raise([self, e = *error] { self->OnBannerAdLoadFailed.Raise(e); });
            return;
        }
        self->loaded_ = true;
        self->impression_ = false;
        self->sdk_->Raise([self] { self->OnBannerAdLoaded.Raise(); });
        // Views start out visible, so a first load goes on screen without a call to Show. If Hide
        // came in the meantime, the ad waits for Show.
        if (self->visible_) self->Stage();
    });
}

// Before a load has filled, this only records the wish, and LoadAd's answer does the staging.
void BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    if (loaded_) Stage();
}

// The loaded ad is kept, so Show brings it back without another load.
void BannerView::Hide() {
    visible_ = false;
    Unstage();
}

// Final: also takes down an open click-through page, and later LoadAd or Show calls, as well as
// answers still on their way, do nothing.
void BannerView::Destroy() {
    Unstage();
    if (page_) sdk_->stage().Remove(page_);
    page_ = 0;
    destroyed_ = true;
    loaded_ = false;
}

void BannerView::Stage() {
    AdStage& stage = sdk_->stage();
    // The id alone is not enough, as the stage may have dropped the entry; only one it still finds
    // counts as up.
    if (staged_ && stage.Find(staged_)) return;
    StagedAd ad;
    ad.sdk = PrimaryAdSdk::kName;
    ad.format = rect_.h > 100 ? AdFormat::MRec : AdFormat::Banner;
    ad.unit = unit_;
    ad.rect = rect_;
    std::weak_ptr<BannerView> weak = shared_from_this();
    ad.act = [weak](AdAction a, double v) {
        if (auto self = weak.lock()) self->React(a, v);
    };
    staged_ = stage.Put(std::move(ad));
    // One impression per load: hiding and showing the same ad puts up a new stage entry but raises
    // no second event.
    if (!impression_) {
        impression_ = true;
        auto self = shared_from_this();
        sdk_->Raise([self] { self->OnAdImpressionRecorded.Raise(); });
    }
}

void BannerView::Unstage() {
    if (staged_) sdk_->stage().Remove(staged_);
    staged_ = 0;
}

// A click opens the advertiser's page over the game; closing it comes back.
void BannerView::React(AdAction a, double value) {
    auto self = shared_from_this();
    switch (a) {
        case AdAction::Click: {
            // One page at a time; further clicks are ignored until it closes.
            if (page_) return;
            StagedAd page;
            page.sdk = PrimaryAdSdk::kName;
            page.format = rect_.h > 100 ? AdFormat::MRec : AdFormat::Banner;
            page.unit = unit_;
            page.clickThrough = true;
            std::weak_ptr<BannerView> weak = self;
            // The page reacts to just two actions: Close takes it down and leaves the banner in
            // place, and Paid goes to the view's own handling.
            page.act = [weak](AdAction pa, double pv) {
                auto v = weak.lock();
                if (!v) return;
                if (pa == AdAction::Close) {
                    v->sdk_->stage().Remove(v->page_);
                    v->page_ = 0;
                    v->sdk_->Raise([v] { v->OnAdFullScreenContentClosed.Raise(); });
                } else if (pa == AdAction::Paid) {
                    v->React(pa, pv);
                }
            };
            page_ = sdk_->stage().Put(std::move(page));
            // Both notifications share one event, so the click comes before the opening even when
            // each event gets a new thread.
            sdk_->Raise([self] {
                self->OnAdClicked.Raise();
                self->OnAdFullScreenContentOpened.Raise();
            });
            return;
        }
        case AdAction::Paid: {
            // Converts to micros, rounding to the nearest: the cast cuts toward zero, so half is
            // added away from zero first. 0.0000016 becomes 1.6, then 2.1, then 2; the negative
            // amount gives -2.
            AdValue v{"USD", static_cast<long long>(value * 1e6 + (value >= 0 ? 0.5 : -0.5))};
            sdk_->Raise([self, v] { self->OnAdPaid.Raise(v); });
            return;
        }
        case AdAction::Close:
        case AdAction::Reward:
            return;  // a banner has no close button and no reward
    }
}

// ---- Full-screen ads --------------------------------------------------------------------

template <class Ad>
void PrimaryAdSdk::LoadFullScreen(AdFormat format, std::string unit, LoadDone<Ad> done) {
    // `done` gets either an ad or an error, never both. Unlike banner loads, these do not replace
    // each other: each call answers with its own ad object.
    After([this, format, unit = std::move(unit), done = std::move(done)] {
        auto error = Answer(format, unit);
        if (error) {
            if (done) Raise([done, e = *error] { done(nullptr, e); });
            return;
        }
        // From here the event holds the ad, so it lives on only if `done` keeps the pointer.
        auto ad = std::make_shared<Ad>();
        ad->sdk_ = this;
        ad->format_ = format;
        ad->unit_ = unit;
        if (done) Raise([done, ad] { done(ad, std::nullopt); });
    });
}

void PrimaryAdSdk::LoadInterstitial(std::string unit, const AdRequest&,
                                    LoadDone<InterstitialAd> done) {
    LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, std::move(unit), std::move(done));
}
void PrimaryAdSdk::LoadRewarded(std::string unit, const AdRequest&, LoadDone<RewardedAd> done) {
    LoadFullScreen<RewardedAd>(AdFormat::Rewarded, std::move(unit), std::move(done));
}
void PrimaryAdSdk::LoadAppOpen(std::string unit, ScreenOrientation, const AdRequest&,
                               LoadDone<AppOpenAd> done) {
    LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, std::move(unit), std::move(done));
}

// Looks at this ad alone. Show can still fail when another full-screen ad is up or a failure has
// been arranged.
bool FullScreenAd::CanShowAd() const {
    return sdk_ && !used_ && !destroyed_;
}

// Takes the ad off the screen without raising the closed event.
void FullScreenAd::Destroy() {
    destroyed_ = true;
    if (staged_) sdk_->stage().Remove(staged_);
    staged_ = 0;
}

void FullScreenAd::ShowWith(std::function<void(Reward)> onReward) {
    auto self = shared_from_this();
    AdStage& stage = sdk_->stage();
    // The arranged failure is asked for last, so a show that fails for another reason does not use
    // it up.
    std::string why = destroyed_             ? "The ad has been destroyed."
                      : used_                ? "The ad has already been shown."
                      : stage.fullScreen()   ? "Another full-screen ad is showing."
                      : stage.TakeFailShow() ? "The ad failed to present."
                                             : "";
    if (!why.empty()) {
        used_ = true;  // as real SDKs do: an ad that failed to show cannot be shown again
        sdk_->Raise([self, why] { self->OnAdFullScreenContentFailed.Raise(AdError{why}); });
        return;
    }
    used_ = true;
    onReward_ = std::move(onReward);
    StagedAd ad;
    ad.sdk = PrimaryAdSdk::kName;
    ad.format = format_;
    ad.unit = unit_;
    if (format_ == AdFormat::Rewarded) ad.rewardSeconds = stage.rewardedSeconds();
    // The screen holds the ad while it is up, as a phone's ad activity would:
    // an owner that lets go of it mid-show does not strand it there.
    ad.act = [self](AdAction a, double v) { self->React(a, v); };
    staged_ = stage.Put(std::move(ad));
    sdk_->Raise([self] {
        self->OnAdFullScreenContentOpened.Raise();
        self->OnAdImpressionRecorded.Raise();
    });
}

void FullScreenAd::React(AdAction a, double value) {
    // Close makes the stage drop its reference, which may be the last one; this keeps the ad alive
    // until its events are raised.
    auto self = shared_from_this();
    switch (a) {
        case AdAction::Click:
            sdk_->Raise([self] { self->OnAdClicked.Raise(); });
            return;
        case AdAction::Paid: {
            AdValue v{"USD", static_cast<long long>(value * 1e6 + (value >= 0 ? 0.5 : -0.5))};
            sdk_->Raise([self, v] { self->OnAdPaid.Raise(v); });
            return;
        }
        case AdAction::Reward: {
            // A reward counts once, and only while the ad is up.
            if (format_ != AdFormat::Rewarded || rewarded_ || !staged_) return;
            rewarded_ = true;
            const AdFaults& faults = sdk_->stage().faults();
            if (!onReward_ || faults.reward == RewardReport::Never) return;
            // Counted before the report is sent and only once, so the Twice fault adds 1 here
            // while the callback runs two times.
            sdk_->stage().NoteRewardReported();
            if (faults.reward == RewardReport::AfterClose) {
                lateReward_ = true;
                // The delay is copied now, so changing the faults before the close does not affect
                // this ad.
                lateDelay_ = faults.rewardDelay;
                return;
            }
            auto cb = onReward_;
            sdk_->Raise([cb] { cb(Reward{"coins", 1}); });
            if (faults.reward == RewardReport::Twice) sdk_->Raise([cb] { cb(Reward{"coins", 1}); });
            return;
        }
        case AdAction::Close:
            // A second close, or one after Destroy, raises nothing.
            if (!staged_) return;
            sdk_->stage().Remove(staged_);
            staged_ = 0;
            sdk_->Raise([self] { self->OnAdFullScreenContentClosed.Raise(); });
            if (lateReward_) {
                lateReward_ = false;
                PrimaryAdSdk* sdk = sdk_;
                // Captures the callback and the SDK instead of the ad, so the reward still arrives
                // if the ad is released during the delay. With a delay of 2 it is raised in the
                // first AfterFrame at least 2 s after the close; with 0 it is raised right behind
                // the closed event.
                auto report = [sdk, cb = onReward_] {
                    sdk->Raise([cb] { cb(Reward{"coins", 1}); });
                };
                if (lateDelay_ > 0)
                    sdk_->AfterSeconds(lateDelay_, report);
                else
                    report();
            }
            return;
    }
}

}  // namespace dog
