#pragma once
// MaxSDKManager: the adapter over SecondaryAdSdk, the front's fallback. It
// serves a rewarded ad when the primary has none, shows its own top banner
// when a primary banner fails to load and its own medium rectangle before the
// primary views exist; it keeps an interstitial loaded, retries failed loads
// and reports every revenue payment to analytics. Most operations first ask
// whether the device is online (carrier or local network).
//
// Lifetime: the first copy sets `instance` and survives scene loads; a later
// copy destroys its own object. SDK notifications come from the SDK's thread
// and are handled on the main loop.
#include <memory>
#include <string>

#include "ads/MediationManager.h"
#include "platform/ads/SecondaryAdSdk.h"
#include "platform/android/Android.h"

namespace dog {

class MaxSDKManager : public Component {
  public:
    static inline Ref<MaxSDKManager> instance;

    RewardCallback CallBack;  // reward of the last rewarded show of this SDK; never cleared
    std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId, MRecAdUnitId;  // config
    int rewardedRetryAttempt = 0;  // consecutive failed rewarded loads
    std::string toastString;       // text of the pending toast
    std::shared_ptr<AndroidActivity> currentActivity;

    void OnCreate() override;
    void OnFirstRun() override;  // initialises the SDK when online
    void OnDestroy() override;

    void ShowRewardedAd(RewardCallback callback);
    void ShowTopBanner();
    void HideTopBanner();
    void ShowNative();
    void HideNative();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowInterStial();
    bool IsInterLoaded() const;
    bool IsVideoLoaded() const;
    void MyShowToastMethod();

    static void Describe(TypeBuilder<MaxSDKManager>& t);

  private:
    bool Online() const;
    SecondaryAdSdk& sdk() const;
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void ShowToast(std::string text);

    bool configured_ = false;
    bool rewardOwed_ = false;  // the last displayed rewarded ad has not rewarded yet
};

}  // namespace dog
