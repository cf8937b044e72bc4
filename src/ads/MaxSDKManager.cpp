/*
 * Drives the interstitial, rewarded, banner and medium-rectangle ads of SecondaryAdSdk from one
 * persistent component. OnCreate keeps the first copy and reads the unit ids; OnFirstRun starts
 * the SDK if the device is online and the configuration complete, and the SDK's initialised event
 * then subscribes the handlers and makes the first requests. From there the handlers keep
 * full-screen ads in supply, and they tell the front when to hold back its own app-open ad. SDK
 * handlers pass through Hop and so run on the main loop.
 */
#include "ads/MaxSDKManager.h"

#include <algorithm>

#include "ads/AdImpression.h"
#include "ads/MainLoopHop.h"
#include "platform/ads/AdsConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"

namespace dog {

using namespace secondary;
using X = MaxSDKManager;

namespace {
MediationManager* Front() {
    return MediationManager::Instance.get();
}
}  // namespace

void MaxSDKManager::OnCreate() {
    // A later copy returns before it touches `instance`, and OnFirstRun tests `instance` again, so
    // such a copy does not start the SDK a second time.
    if (instance && instance.get() != this) {
        world().Destroy(&object());
        return;
    }
    instance = this;
    world().MarkPersistent(object());
    AdsConfig& config = world().System<AdsConfig>();
    configured_ = config.ok();
    if (!configured_) return;
    const std::pair<const char*, std::string X::*> units[] = {
        {"InterstitialAdUnitId", &X::InterstitialAdUnitId},
        {"RewardedAdUnitId", &X::RewardedAdUnitId},
        {"BannerAdUnitId", &X::BannerAdUnitId},
        {"MRecAdUnitId", &X::MRecAdUnitId},
    };
    // One missing unit clears configured_, which stops OnFirstRun, but the loop goes on and fills
    // the fields it can.
    for (auto& [name, field] : units) {
        if (auto unit = config.Unit("secondary", name))
            this->*field = *unit;
        else
            configured_ = false;
    }
}

void MaxSDKManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool MaxSDKManager::Online() const {
    // The cast lets a const query reach the world's systems; nothing in this component changes.
    return const_cast<X*>(this)->world().System<Application>().reachability() !=
           NetReach::NotReachable;
}

SecondaryAdSdk& MaxSDKManager::sdk() const {
    return const_cast<X*>(this)->world().System<SecondaryAdSdk>();
}

// Offline at this moment means no SecondaryAdSdk for the whole run.
void MaxSDKManager::OnFirstRun() {
    if (instance.get() != this) return;
    if (!Online()) {
        world().console().Log("Check internet connection");
        return;
    }
    if (!configured_) {
        world().console().Log(
            "MaxSDKManager: the ad configuration is incomplete; no fallback ads this session");
        return;
    }
    // Subscribed before InitializeSdk, so the answer cannot come before there is a listener.
    sdk().OnSdkInitializedEvent += Hop(*this, [](X& x, SdkConfiguration) { x.OnSdkInitialized(); });
    sdk().InitializeSdk();
}

void MaxSDKManager::OnSdkInitialized() {
    world().console().Log("MAX SDK Initialized");
    // Each of the four steps subscribes its handlers before its first request, so an early answer
    // is heard. Running them twice would double the handlers and with them the logged payments.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// ---- Interstitial ---------------------------------------------------------------------------

void MaxSDKManager::InitializeInterstitialAds() {
    FullScreenEvents& e = sdk().Interstitial;
    e.OnAdLoadedEvent += Hop(
        *this, [](X& x, std::string, AdInfo) { x.world().console().Log("Interstitial loaded"); });
    e.OnAdLoadFailedEvent += Hop(*this, [](X& x, std::string, ErrorInfo err) {
        x.world().console().Logf("Interstitial failed to load with error code: {}",
                                 ErrorCodeName(err.Code));
        // Every failure waits the same 5 s, unlike the growing delay of rewarded ads. The string
        // is the name Describe registers, so a rename has to change both.
        x.Invoke("LoadInterstitial", 5.0);
    });
    e.OnAdDisplayFailedEvent += Hop(*this, [](X& x, std::string, ErrorInfo err, AdInfo) {
        x.world().console().Logf("Interstitial failed to display with error code: {}",
                                 ErrorCodeName(err.Code));
    });
    e.OnAdHiddenEvent += Hop(*this, [](X& x, std::string, AdInfo) {
        // The front keeps its app-open ad back for 3 s more, while the next interstitial is
        // requested at once.
        if (MediationManager* front = Front()) front->EnableAppOpenStateAfterDelay();
        x.LoadInterstitial();
    });
    e.OnAdRevenuePaidEvent +=
        Hop(*this, [](X& x, std::string, AdInfo info) { LogAdImpression(x.world(), info); });
    e.OnAdDisplayedEvent += Hop(*this, [](X&, std::string, AdInfo) {
        if (MediationManager* front = Front()) front->SuppressAppOpenAds();
    });
    LoadInterstitial();
}

void MaxSDKManager::LoadInterstitial() {
    // An ad that is already loaded is kept: a repeated call does nothing while one is ready.
    if (Online() && !sdk().IsInterstitialReady(InterstitialAdUnitId))
        sdk().LoadInterstitial(InterstitialAdUnitId);
}

void MaxSDKManager::ShowInterStial() {
    if (Online() && sdk().IsInterstitialReady(InterstitialAdUnitId))
        sdk().ShowInterstitial(InterstitialAdUnitId);
}

bool MaxSDKManager::IsInterLoaded() const {
    // Asks the SDK without the online test, so this can be true while ShowInterStial, being
    // offline, does nothing.
    return sdk().IsInterstitialReady(InterstitialAdUnitId);
}

// ---- Rewarded ---------------------------------------------------------------------------------

void MaxSDKManager::InitializeRewardedAds() {
    FullScreenEvents& e = sdk().Rewarded;
    e.OnAdLoadedEvent += Hop(*this, [](X& x, std::string, AdInfo) {
        x.world().console().Log("Rewarded ad loaded");
        // After a success the next run of failures starts again at 2 s.
        x.rewardedRetryAttempt = 0;
    });
    // 2, 4, 8 ... 64 s, then 64 s for every further failure.
    e.OnAdLoadFailedEvent += Hop(*this, [](X& x, std::string, ErrorInfo err) {
        ++x.rewardedRetryAttempt;
        // The counter has already gone up, so the first failure gives 1 << 1 = 2 s and the third 1
        // << 3 = 8 s. The cap holds the shift at 6 however long the failures go on.
        const double delay = static_cast<double>(1 << std::min(6, x.rewardedRetryAttempt));
        x.world().console().Logf("Rewarded ad failed to load with error code: {}; retrying in {} s",
                                 ErrorCodeName(err.Code), delay);
        x.Invoke("LoadRewardedAd", delay);
    });
    e.OnAdDisplayFailedEvent += Hop(*this, [](X& x, std::string, ErrorInfo err, AdInfo) {
        x.world().console().Logf("Rewarded ad failed to display with error code: {}",
                                 ErrorCodeName(err.Code));
        // Asks for a new ad at once; if the SDK still reports one ready, LoadRewardedAd leaves it
        // alone.
        x.LoadRewardedAd();
    });
    e.OnAdDisplayedEvent += Hop(*this, [](X& x, std::string, AdInfo) {
        if (MediationManager* front = Front()) front->SuppressAppOpenAds();
        // Set when the ad is displayed and not when the show is asked for, so a show that fails to
        // display adds no debt.
        x.rewardOwed_ = true;
        x.world().console().Log("Rewarded ad displayed");
    });
    e.OnAdHiddenEvent += Hop(*this, [](X& x, std::string, AdInfo) {
        if (MediationManager* front = Front()) front->EnableAppOpenStateAfterDelay();
        x.LoadRewardedAd();
    });
    // A displayed ad owes at most one reward, before or after it is hidden; a
    // report beyond that is the SDK repeating itself. The SDK names no show, so a
    // reward is the last displayed ad's until the next one is displayed.
    e.OnAdReceivedRewardEvent += Hop(*this, [](X& x, std::string, Reward, AdInfo) {
        if (!x.rewardOwed_)
            return x.world().console().Log(
                "Rewarded ad reported a reward it does not owe; ignored");
        x.rewardOwed_ = false;
        // Runs a copy, so a callback that starts another show can replace CallBack without
        // destroying the function being run.
        if (auto cb = x.CallBack) cb();
    });
    e.OnAdRevenuePaidEvent += Hop(*this, [](X& x, std::string, AdInfo info) {
        x.world().console().Log("Rewarded ad revenue paid");
        LogAdImpression(x.world(), info);
    });
    LoadRewardedAd();
}

void MaxSDKManager::LoadRewardedAd() {
    if (Online() && !sdk().IsRewardedAdReady(RewardedAdUnitId))
        sdk().LoadRewardedAd(RewardedAdUnitId);
}

// With nothing ready nothing happens at all: no message and no reward.
void MaxSDKManager::ShowRewardedAd(RewardCallback callback) {
    // Tested before CallBack is replaced: a refused show leaves the earlier callback in place for
    // a reward still owed by the last displayed ad.
    if (!Online() || !sdk().IsRewardedAdReady(RewardedAdUnitId)) return;
    CallBack = std::move(callback);
    sdk().ShowRewardedAd(RewardedAdUnitId);
}

bool MaxSDKManager::IsVideoLoaded() const {
    return sdk().IsRewardedAdReady(RewardedAdUnitId);
}

// ---- Banner and medium rectangle ----------------------------------------------------------------

void MaxSDKManager::InitializeBannerAds() {
    ViewEvents& e = sdk().Banner;
    e.OnAdLoadedEvent +=
        Hop(*this, [](X& x, std::string, AdInfo) { x.world().console().Log("Banner ad loaded"); });
    e.OnAdLoadFailedEvent += Hop(*this, [](X& x, std::string, ErrorInfo err) {
        // A failed banner load is logged and schedules no retry here, unlike the full-screen
        // formats.
        x.world().console().Logf("Banner ad failed to load with error code: {}",
                                 ErrorCodeName(err.Code));
    });
    e.OnAdRevenuePaidEvent += Hop(*this, [](X& x, std::string, AdInfo info) {
        x.world().console().Log("Banner ad revenue paid");
        LogAdImpression(x.world(), info);
    });
    // This makes the banner; ShowTopBanner asks for it to be shown, which the front does when a
    // standard banner of its own fails to load.
    if (Online()) sdk().CreateBanner(BannerAdUnitId, BannerPosition::TopCenter);
}

void MaxSDKManager::InitializeMRecAds() {
    sdk().MRec.OnAdRevenuePaidEvent +=
        Hop(*this, [](X& x, std::string, AdInfo info) { LogAdImpression(x.world(), info); });
    if (Online()) sdk().CreateMRec(MRecAdUnitId, MRecPosition::CenterLeft);
}

void MaxSDKManager::ShowTopBanner() {
    // The four show and hide operations send nothing to the SDK while the device is offline.
    if (Online()) sdk().ShowBanner(BannerAdUnitId);
}
void MaxSDKManager::HideTopBanner() {
    if (Online()) sdk().HideBanner(BannerAdUnitId);
}
void MaxSDKManager::ShowNative() {
    if (Online()) sdk().ShowMRec(MRecAdUnitId);
}
void MaxSDKManager::HideNative() {
    if (Online()) sdk().HideMRec(MRecAdUnitId);
}

// ---- Toast
// ------------------------------------------------------------------------------------------

void MaxSDKManager::MyShowToastMethod() {
    // On other platforms the call does nothing.
    if (world().System<Application>().platform() == PlatformKind::Android)
        ShowToast("Rewarded Video Not Loaded! Please Try Again Later");
}

// The body runs on the Android UI thread and reads only the two fields written
// just before; runOnUiThread returns once it has run.
void MaxSDKManager::ShowToast(std::string text) {
    AndroidServices& android = world().System<AndroidServices>();
    currentActivity = android.currentActivity();
    toastString = std::move(text);
    if (!currentActivity) return;
    // Taken before the hop to the UI thread, so the body there does not have to go through
    // world().
    Console* console = &world().console();
    currentActivity->runOnUiThread([this, console] {
        console->Log("Running on UI thread");
        AndroidContext context = currentActivity->getApplicationContext();
        Toast::makeText(context, std::string(toastString), Toast::LENGTH_SHORT).show();
    });
}

void MaxSDKManager::Describe(TypeBuilder<MaxSDKManager>& t) {
    // LoadInterstitial and LoadRewardedAd are also started by Invoke under these names, so the
    // strings must stay equal to the ones in the failure handlers.
    t.Field("rewardedRetryAttempt", &X::rewardedRetryAttempt)
        .Field("toastString", &X::toastString)
        .Op("ShowTopBanner", &X::ShowTopBanner)
        .Op("HideTopBanner", &X::HideTopBanner)
        .Op("ShowNative", &X::ShowNative)
        .Op("HideNative", &X::HideNative)
        .Op("LoadInterstitial", &X::LoadInterstitial)
        .Op("LoadRewardedAd", &X::LoadRewardedAd)
        .Op("ShowInterStial", &X::ShowInterStial)
        .Op("MyShowToastMethod", &X::MyShowToastMethod);
}

}  // namespace dog
