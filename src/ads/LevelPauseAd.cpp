/*
 * Disabling the component hides and re-requests the info/pause rectangle, if a front exists.
 */
#include "ads/LevelPauseAd.h"

#include "ads/MediationManager.h"

namespace dog {

void LevelPauseAd::OnDisable() {
    if (MediationManager* ads = MediationManager::Instance.get())
        ads->HideNAtiveBannerAd3_Info_Pause();
}

}  // namespace dog
