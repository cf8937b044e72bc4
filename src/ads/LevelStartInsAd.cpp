/*
 * Enabling the component shows the level-start rectangle, if a front exists.
 */
#include "ads/LevelStartInsAd.h"

#include "ads/MediationManager.h"

namespace dog {

void LevelStartInsAd::OnEnable() {
    if (MediationManager* ads = MediationManager::Instance.get())
        ads->ShowNAtiveBannerAd2_levelstart();
}

}  // namespace dog
