#include "ads/Ads.h"

#include "ads/MediationManager.h"

namespace dog {

void RegisterAds(TypeRegistry& registry) {
    registry.Register<MediationManager>("MediationManager");
}

}  // namespace dog
