#pragma once
// PrimaryAdSdk: the game's first ad network, simulated the way a real mobile
// ad SDK behaves. `world.System<PrimaryAdSdk>()`.
//
//   Initialize(done)        done(status) on the SDK thread after the latency
//   RunOnMainLoop(work)     the SDK's main-loop executor
//   CreateBannerView(unit, size, position) -> BannerView: LoadAd, Show, Hide, Destroy
//   LoadInterstitial / LoadRewarded / LoadAppOpen(unit, [orientation,] request, done)
//       done(ad or null, error or null) on the SDK thread; then CanShowAd, Show, Destroy
//
// Every event is raised on the SDK's own thread; handlers that touch game
// state must hop to the main loop themselves. Loads answer after the stage's
// latency (real seconds; simulated in headless runs) with what the stage's
// fill rules say; offline, a load fails with a network error. A full-screen
// ad shows once; a rewarded ad rewards only when watched for its length.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdStage.h"
#include "platform/ads/SdkEvent.h"

namespace dog {

class PrimaryAdSdk;

namespace primary {

struct AdError {
    std::string message;
    const std::string& GetMessage() const { return message; }
};
struct AdValue {
    std::string CurrencyCode;  // "USD"
    long long Value = 0;       // micros of the currency
};
struct Reward {
    std::string Type;
    double Amount = 0;
};
struct InitializationStatus {
    bool ready = true;
};
// Built fresh for every load; this game adds no keywords, extras or targeting.
struct AdRequest {
    struct Builder {
        AdRequest Build() const { return {}; }
    };
};
enum class AdSize { Banner, MediumRectangle };  // 320 x 50, 300 x 250
struct AdPosition {
    AdAnchor anchor = AdAnchor::TopCenter;
    int x = 0, y = 0;  // offset of the top-left corner, with anchor Offset
    static AdPosition Top() { return {}; }
    static AdPosition Offset(int x, int y) { return {AdAnchor::Offset, x, y}; }
};
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// Ad objects alive in the process (banner views and full-screen ads), for
// tests that check nothing keeps them past their world.
inline std::atomic<int> liveAdObjects{0};

// Events every ad object has.
struct AdEvents {
    AdEvents() { ++liveAdObjects; }
    AdEvents(const AdEvents&) = delete;
    AdEvents& operator=(const AdEvents&) = delete;
    ~AdEvents() { --liveAdObjects; }

    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<AdValue> OnAdPaid;
};

class BannerView : public AdEvents, public std::enable_shared_from_this<BannerView> {
  public:
    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<AdError> OnBannerAdLoadFailed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& adUnit() const { return unit_; }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }

  private:
    friend class dog::PrimaryAdSdk;
    void Stage();
    void Unstage();
    void React(AdAction a, double value);

    PrimaryAdSdk* sdk_ = nullptr;
    std::string unit_;
    AdRect rect_;
    bool visible_ = true, loaded_ = false, destroyed_ = false, impression_ = false;
    int loadSerial_ = 0;
    int staged_ = 0, page_ = 0;  // stage ids of the view and of a click-through page
};

// Interstitial, rewarded and app-open ads.
class FullScreenAd : public AdEvents, public std::enable_shared_from_this<FullScreenAd> {
  public:
    SdkEvent<AdError> OnAdFullScreenContentFailed;

    bool CanShowAd() const;
    void Destroy();

    AdFormat format() const { return format_; }
    const std::string& adUnit() const { return unit_; }

  protected:
    friend class dog::PrimaryAdSdk;
    void ShowWith(std::function<void(Reward)> onReward);
    void React(AdAction a, double value);

    PrimaryAdSdk* sdk_ = nullptr;
    AdFormat format_ = AdFormat::Interstitial;
    std::string unit_;
    bool used_ = false, destroyed_ = false, rewarded_ = false;
    bool lateReward_ = false;  // the reward is reported after the close (a fault)
    double lateDelay_ = 0;
    int staged_ = 0;
    std::function<void(Reward)> onReward_;
};

class InterstitialAd : public FullScreenAd {
  public:
    void Show() { ShowWith(nullptr); }
};
class RewardedAd : public FullScreenAd {
  public:
    // `onReward` runs on the SDK thread once the ad has been watched to its reward.
    void Show(std::function<void(Reward)> onReward) { ShowWith(std::move(onReward)); }
};
class AppOpenAd : public FullScreenAd {
  public:
    void Show() { ShowWith(nullptr); }
};

template <class Ad>
using LoadDone = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

}  // namespace primary

class PrimaryAdSdk : public WorldSystem {
  public:
    static constexpr const char* kName = "primary";

    explicit PrimaryAdSdk(World& world);
    ~PrimaryAdSdk() override;

    // The application id from configuration; without one the SDK never initialises.
    void Configure(std::string appId) { appId_ = std::move(appId); }
    void Initialize(std::function<void(primary::InitializationStatus)> done);
    bool initialized() const { return initialized_; }
    // Runs `work` on the game's main loop (at the start of the next frame).
    void RunOnMainLoop(std::function<void()> work);

    std::shared_ptr<primary::BannerView> CreateBannerView(std::string unit, primary::AdSize size,
                                                          primary::AdPosition position);
    void LoadInterstitial(std::string unit, const primary::AdRequest& request,
                          primary::LoadDone<primary::InterstitialAd> done);
    void LoadRewarded(std::string unit, const primary::AdRequest& request,
                      primary::LoadDone<primary::RewardedAd> done);
    void LoadAppOpen(std::string unit, primary::ScreenOrientation orientation,
                     const primary::AdRequest& request, primary::LoadDone<primary::AppOpenAd> done);

    // Loads started and not yet answered (tests).
    std::size_t pendingLoads() const { return answers_.size(); }

    void AfterFrame(float dt) override;  // answers due loads

  private:
    friend class primary::BannerView;
    friend class primary::FullScreenAd;
    template <class Ad>
    void LoadFullScreen(AdFormat format, std::string unit, primary::LoadDone<Ad> done);
    // What the network says about a load now: nothing (fill) or the error.
    std::optional<primary::AdError> Answer(AdFormat format, const std::string& unit) const;
    void After(std::function<void()> work);  // main loop, after the latency
    void AfterSeconds(double seconds, std::function<void()> work) {
        answers_.After(seconds, std::move(work));
    }
    // On the SDK's thread, or where the stage's faults say.
    void Raise(std::function<void()> event) { stage().RaiseEvent(thread_, std::move(event)); }
    AdStage& stage();

    World& world_;
    std::string appId_;
    bool initialized_ = false, initializing_ = false;
    DelayedAnswers answers_;
    ServiceThread thread_{"primary ads"};
};

}  // namespace dog
