#include "ads/Ads.h"

#include "ads/AppOpenManager.h"
#include "ads/MaxSDKManager.h"
#include "ads/MediationManager.h"

namespace dog {

void RegisterAds(TypeRegistry& registry) {
    registry.Register<MediationManager>("MediationManager");
    registry.Register<MaxSDKManager>("MaxSDKManager");
    registry.Register<AppOpenManager>("AppOpenManager");
}

}  // namespace dog
