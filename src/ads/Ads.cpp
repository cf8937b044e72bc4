/*
 * Makes the ad components known to the type registry, pairing each class with the name it is
 * registered under.
 */
#include "ads/Ads.h"

#include "ads/AppOpenManager.h"
#include "ads/BannerAd_Show_Hide.h"
#include "ads/LevelFailedAd.h"
#include "ads/LevelPauseAd.h"
#include "ads/LevelStartInsAd.h"
#include "ads/MaxSDKManager.h"
#include "ads/MediationManager.h"
#include "ads/NativePopUp.h"

namespace dog {

void RegisterAds(TypeRegistry& registry) {
    // The string is independent of the C++ identifier: renaming a class does not change its
    // registered name, so the two must be kept in step by hand.
    registry.Register<MediationManager>("MediationManager");
    registry.Register<MaxSDKManager>("MaxSDKManager");
    registry.Register<AppOpenManager>("AppOpenManager");
    registry.Register<BannerAd_Show_Hide>("BannerAd_Show_Hide");
    registry.Register<LevelStartInsAd>("LevelStartInsAd");
    registry.Register<LevelPauseAd>("LevelPauseAd");
    registry.Register<LevelFailedAd>("LevelFailedAd");
    registry.Register<NativePopUp>("NativePopUp");
}

}  // namespace dog
