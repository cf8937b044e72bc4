#include "ads/BannerAd_Show_Hide.h"

#include "ads/MediationManager.h"
#include "front_end/GameData.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

// During the first tutorial the top banner goes and none replaces it; from the
// first level after it, the gameplay banner (requested if it does not exist).
void BannerAd_Show_Hide::OnEnable() {
    if (world().store().GetInt(keys::Tutorial) == 1) firstbanner = true;
    gameplaybanner = true;
    MediationManager* ads = MediationManager::Instance.get();
    if (!ads) return;
    ads->HideBannerAd();
    if (firstbanner) ads->ShowBannerAd2gameplay();
}

// Leaving gameplay leaves the gameplay banner as it is; only the flag changes.
void BannerAd_Show_Hide::OnDisable() {
    gameplaybanner = false;
}

void BannerAd_Show_Hide::Describe(TypeBuilder<BannerAd_Show_Hide>& t) {
    using B = BannerAd_Show_Hide;
    t.Property("firstbanner", &B::firstbannerValue, &B::SetFirstbanner)
        .Property("gameplaybanner", &B::gameplaybannerValue, &B::SetGameplaybanner);
}

}  // namespace dog
