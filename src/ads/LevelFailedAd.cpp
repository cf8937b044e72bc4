/*
 * Disabling the component hides and re-requests the failed-level rectangle, if a front exists.
 */
#include "ads/LevelFailedAd.h"

#include "ads/MediationManager.h"

namespace dog {

void LevelFailedAd::OnDisable() {
    if (MediationManager* ads = MediationManager::Instance.get()) ads->HideNAtiveBannerAd4_Failed();
}

}  // namespace dog
