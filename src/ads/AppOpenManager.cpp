/*
 * Shows an app-open ad through SecondaryAdSdk and takes the secondary top banner away while it is
 * up. OnCreate reads the unit id, OnFirstRun asks for the first load, and ShowAdIfReady either
 * shows a ready ad or requests one for a later call. The event handlers are subscribed at the
 * first show and reach the main loop through Hop.
 */
#include "ads/AppOpenManager.h"

#include "ads/AdImpression.h"
#include "ads/MainLoopHop.h"
#include "ads/MaxSDKManager.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ads/SecondaryAdSdk.h"

namespace dog {

using namespace secondary;

void AppOpenManager::OnCreate() {
    Instance = this;
    AdsConfig& config = world().System<AdsConfig>();
    // Without a configured unit the id stays empty, and OnFirstRun and ShowAdIfReady then request
    // nothing.
    if (config.ok())
        if (auto unit = config.Unit("secondary", "AppOpenAdUnitId")) AppOpenAdUnitId = *unit;
}

void AppOpenManager::OnDestroy() {
    // A newer copy may have taken over Instance, so an older one must not clear it.
    if (Instance.get() == this) Instance = nullptr;
}

void AppOpenManager::OnFirstRun() {
    if (!AppOpenAdUnitId.empty()) world().System<SecondaryAdSdk>().LoadAppOpenAd(AppOpenAdUnitId);
}

void AppOpenManager::ShowAdIfReady() {
    SecondaryAdSdk& sdk = world().System<SecondaryAdSdk>();
    if (AppOpenAdUnitId.empty()) return;
    if (!sdk.IsAppOpenAdReady(AppOpenAdUnitId)) {
        sdk.LoadAppOpenAd(AppOpenAdUnitId);
        return;
    }
    // Subscribing again at a second show would run the handlers twice and log each payment twice.
    if (!subscribed_) {
        subscribed_ = true;
        // Full-screen like the others: the front's own app-open ad keeps away
        // while it is up and for the 3 s after.
        auto showBanner = [](AppOpenManager&) {
            if (MaxSDKManager* max = MaxSDKManager::instance.get()) max->ShowTopBanner();
            if (MediationManager* front = MediationManager::Instance.get())
                front->EnableAppOpenStateAfterDelay();
        };
        sdk.AppOpen.OnAdHiddenEvent +=
            Hop(*this, [showBanner](AppOpenManager& a, std::string, AdInfo) { showBanner(a); });
        sdk.AppOpen.OnAdDisplayedEvent += Hop(*this, [](AppOpenManager&, std::string, AdInfo) {
            if (MaxSDKManager* max = MaxSDKManager::instance.get()) max->HideTopBanner();
            if (MediationManager* front = MediationManager::Instance.get())
                front->SuppressAppOpenAds();
        });
        sdk.AppOpen.OnAdDisplayFailedEvent +=
            Hop(*this,
                [showBanner](AppOpenManager& a, std::string, ErrorInfo, AdInfo) { showBanner(a); });
        sdk.AppOpen.OnAdRevenuePaidEvent += Hop(
            *this,
            [](AppOpenManager& a, std::string, AdInfo info) { LogAdImpression(a.world(), info); });
    }
    sdk.ShowAppOpenAd(AppOpenAdUnitId);
}

void AppOpenManager::Describe(TypeBuilder<AppOpenManager>& t) {
    t.Field("AppOpenAdUnitId", &AppOpenManager::AppOpenAdUnitId)
        .Op("ShowAdIfReady", &AppOpenManager::ShowAdIfReady);
}

}  // namespace dog
