#pragma once
// SecondaryAdSdk: the game's second ad network, simulated like a mediation
// SDK: one ad per (format, ad unit), loaded by unit, checked with is-ready and
// shown by unit; banners and medium rectangles are created once and then
// shown or hidden. `world.System<SecondaryAdSdk>()`.
//
// Every notification is raised on the SDK's own thread with the ad unit and
// an ad-info record (network, unit, format, revenue) or an error-info record.
// Loads answer after the stage's latency with what its fill rules say;
// offline, loads fail with NetworkError. Nothing works before initialisation.
#include <map>
#include <string>

#include "platform/ads/AdStage.h"
#include "platform/ads/SdkEvent.h"

namespace dog {

namespace secondary {

struct AdInfo {
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"
    double Revenue = 0;    // USD
};
enum class ErrorCode {
    NoFill,
    NetworkError,
    InternalError,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    DisplayFailed,
};
const char* ErrorCodeName(ErrorCode c);
struct ErrorInfo {
    ErrorCode Code = ErrorCode::InternalError;
    std::string Message;
};
struct Reward {
    std::string Label;
    int Amount = 0;
};
struct SdkConfiguration {
    bool IsSuccessfullyInitialized = true;
};
enum class BannerPosition { TopCenter };
enum class MRecPosition { CenterLeft };

using Unit = const std::string&;
struct FullScreenEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdDisplayedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdHiddenEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
    SdkEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;  // rewarded only
};
struct ViewEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

}  // namespace secondary

class SecondaryAdSdk : public WorldSystem {
  public:
    static constexpr const char* kName = "secondary";

    explicit SecondaryAdSdk(World& world);
    ~SecondaryAdSdk() override;

    SdkEvent<secondary::SdkConfiguration> OnSdkInitializedEvent;
    secondary::FullScreenEvents Interstitial, Rewarded, AppOpen;
    secondary::ViewEvents Banner, MRec;

    // The SDK key from configuration; without one the SDK never initialises.
    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void SetNetworkName(std::string name) { network_ = std::move(name); }
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }

    void LoadInterstitial(const std::string& unit);
    bool IsInterstitialReady(const std::string& unit) const;
    void ShowInterstitial(const std::string& unit);
    void LoadRewardedAd(const std::string& unit);
    bool IsRewardedAdReady(const std::string& unit) const;
    void ShowRewardedAd(const std::string& unit);
    void LoadAppOpenAd(const std::string& unit);
    bool IsAppOpenAdReady(const std::string& unit) const;
    void ShowAppOpenAd(const std::string& unit);

    void CreateBanner(const std::string& unit, secondary::BannerPosition position);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void CreateMRec(const std::string& unit, secondary::MRecPosition position);
    void ShowMRec(const std::string& unit);
    void HideMRec(const std::string& unit);

    void AfterFrame(float dt) override;  // answers due loads

  private:
    enum class State { None, Loading, Ready, Showing };
    struct Slot {
        State state = State::None;
        int staged = 0;
        bool rewarded = false;
        bool lateReward = false;  // reported after the hidden notice (a fault)
        bool visible = false;     // views
        bool created = false;     // views
        int serial = 0;
    };
    using Key = std::pair<AdFormat, std::string>;

    secondary::FullScreenEvents& FullEvents(AdFormat f);
    secondary::ViewEvents& ViewEventsOf(AdFormat f);
    secondary::AdInfo Info(AdFormat f, const std::string& unit, double revenue = 0) const;
    std::optional<secondary::ErrorInfo> Answer(AdFormat f, const std::string& unit) const;
    void Load(AdFormat f, const std::string& unit);
    bool Ready(AdFormat f, const std::string& unit) const;
    void Show(AdFormat f, const std::string& unit);
    void React(AdFormat f, const std::string& unit, AdAction a, double value);
    void CreateView(AdFormat f, const std::string& unit, AdRect rect);
    void SetViewVisible(AdFormat f, const std::string& unit, bool visible);
    void StageView(AdFormat f, const std::string& unit);
    void After(std::function<void()> work);
    // On the SDK's thread, or where the stage's faults say.
    void Raise(std::function<void()> event) { stage().RaiseEvent(thread_, std::move(event)); }
    void RaiseReward(const std::string& unit, const secondary::AdInfo& info);
    AdStage& stage();

    World& world_;
    std::string sdkKey_;
    std::string network_ = "SimNetwork";
    bool initialized_ = false, initializing_ = false;
    std::map<Key, Slot> slots_;
    std::map<Key, AdRect> viewRects_;
    DelayedAnswers answers_;
    ServiceThread thread_{"secondary ads"};
};

}  // namespace dog
