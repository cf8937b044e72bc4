#include "ads/MediationManager.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

void MediationManager::OnCreate() {
    world().MarkPersistent(object());
    if (Instance && Instance.get() != this) {
        // The first scene was loaded again: the live front stays, this copy goes.
        world().Destroy(&object());
        return;
    }
    Instance = this;
}

void MediationManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MediationManager::Note(std::string_view op) {
    auto it = requests_.find(op);
    if (it == requests_.end())
        requests_.emplace(std::string(op), 1);
    else
        ++it->second;
}

int MediationManager::RequestCount(std::string_view op) const {
    auto it = requests_.find(op);
    return it == requests_.end() ? 0 : it->second;
}

// The no-ad case of a rewarded show: nothing to show, and the callback is
// dropped, so nothing can ever be granted for it.
void MediationManager::NoRewardedAd(std::string_view op, RewardCallback /*callback*/) {
    Note(op);
    world().console().Log("Rewarded ad is not ready yet.");
}

// ---- Banners and medium rectangles: requests that show nothing yet ----
void MediationManager::ShowBannerAd() {
    Note("ShowBannerAd");
}
void MediationManager::HideBannerAd() {
    Note("HideBannerAd");
}
void MediationManager::RequestBannerAd() {
    Note("RequestBannerAd");
}
void MediationManager::ShowBannerAd2gameplay() {
    Note("ShowBannerAd2gameplay");
}
void MediationManager::HideBannerAd2gameplay() {
    Note("HideBannerAd2gameplay");
}
void MediationManager::RequestBannerAd2gameplay() {
    Note("RequestBannerAd2gameplay");
}

void MediationManager::ShowNAtiveBannerAd_Exit_Reset() {
    Note("ShowNAtiveBannerAd_Exit_Reset");
}
void MediationManager::HideNAtiveBannerAd_Exit_Reset() {
    Note("HideNAtiveBannerAd_Exit_Reset");
}
void MediationManager::RequestNAtiveBannerAd_Exit_ResetBtns() {
    Note("RequestNAtiveBannerAd_Exit_ResetBtns");
}
void MediationManager::ShowNAtiveBannerAd2_levelstart() {
    Note("ShowNAtiveBannerAd2_levelstart");
}
void MediationManager::HideNAtiveBannerAd2_levelstart() {
    Note("HideNAtiveBannerAd2_levelstart");
}
void MediationManager::RequestNAtiveBannerAd2_levelstart() {
    Note("RequestNAtiveBannerAd2_levelstart");
}
void MediationManager::ShowNAtiveBannerAd3_Info_Pause() {
    Note("ShowNAtiveBannerAd3_Info_Pause");
}
void MediationManager::HideNAtiveBannerAd3_Info_Pause() {
    Note("HideNAtiveBannerAd3_Info_Pause");
}
void MediationManager::RequestNAtiveBannerAd3_Info_Pause() {
    Note("RequestNAtiveBannerAd3_Info_Pause");
}
void MediationManager::ShowNAtiveBannerAd4_Success() {
    Note("ShowNAtiveBannerAd4_Success");
}
void MediationManager::HideNAtiveBannerAd5_Success() {
    Note("HideNAtiveBannerAd5_Success");
}
void MediationManager::RequestNAtiveBannerAd4_Success() {
    Note("RequestNAtiveBannerAd4_Success");
}
void MediationManager::ShowNAtiveBannerAd4_Failed() {
    Note("ShowNAtiveBannerAd4_Failed");
}
void MediationManager::HideNAtiveBannerAd4_Failed() {
    Note("HideNAtiveBannerAd4_Failed");
}
void MediationManager::RequestNAtiveBannerAd5_Failed() {
    Note("RequestNAtiveBannerAd5_Failed");
}

// ---- Interstitials ----
void MediationManager::ShowInterstitialAd1__StartOkBtn() {
    Note("ShowInterstitialAd1__StartOkBtn");
    world().console().Log("Interstitial ad 1 is not ready yet.");
}
void MediationManager::RequestAndLoadInterstitialAd1_StartOkBtn() {
    Note("RequestAndLoadInterstitialAd1_StartOkBtn");
}
void MediationManager::ShowInterstitialAd2__NextLvlBtn() {
    Note("ShowInterstitialAd2__NextLvlBtn");
    world().console().Log("Interstitial ad 2 is not ready yet.");
}
void MediationManager::RequestAndLoadInterstitialAd2_NextLvlBtn() {
    Note("RequestAndLoadInterstitialAd2_NextLvlBtn");
}

void MediationManager::ShowInterstalByPriority(int num) {
    if (num == 1)
        ShowInterstitialAd1__StartOkBtn();
    else if (num == 2)
        ShowInterstitialAd2__NextLvlBtn();
}

// ---- Rewarded ----
void MediationManager::ShowRewardedAd__SkipLvl(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd__SkipLvl", std::move(cb));
}
void MediationManager::ShowRewardedAd2__2XCoins(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd2__2XCoins", std::move(cb));
}
void MediationManager::ShowRewardedAd3__Coins100(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd3__Coins100", std::move(cb));
}
void MediationManager::ShowRewardedAd4__ShehperdTutorial(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd4__ShehperdTutorial", std::move(cb));
}
void MediationManager::ShowRewardedAd5__TatraDogLevelOne(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd5__TatraDogLevelOne", std::move(cb));
}
void MediationManager::ShowRewardedAd6__FishLevelOne(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd6__FishLevelOne", std::move(cb));
}
void MediationManager::ShowRewardedAd7__RunLevelTwo(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd7__RunLevelTwo", std::move(cb));
}
void MediationManager::ShowRewardedAd8__NewBallLevelFour(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd8__NewBallLevelFour", std::move(cb));
}
void MediationManager::ShowRewardedAd9__GiveBallLevelFive(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd9__GiveBallLevelFive", std::move(cb));
}
void MediationManager::ShowRewardedAd10__SwingsLevelSix(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd10__SwingsLevelSix", std::move(cb));
}
void MediationManager::ShowRewardedAd11__AmbulanceLevelEight(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd11__AmbulanceLevelEight", std::move(cb));
}
void MediationManager::ShowRewardedAd12__HouseLevelNine(RewardCallback cb) {
    NoRewardedAd("ShowRewardedAd12__HouseLevelNine", std::move(cb));
}

void MediationManager::RequestAndLoadRewardedAd_SkipLvl() {
    Note("RequestAndLoadRewardedAd_SkipLvl");
}
void MediationManager::RequestAndLoadRewardedAd2_2XCoins() {
    Note("RequestAndLoadRewardedAd2_2XCoins");
}
void MediationManager::RequestAndLoadRewardedAd3_Coins100() {
    Note("RequestAndLoadRewardedAd3_Coins100");
}
void MediationManager::RequestAndLoadRewardedAd4_ShepherdTutorial() {
    Note("RequestAndLoadRewardedAd4_ShepherdTutorial");
}
void MediationManager::RequestAndLoadRewardedAd5_TatraDogLevelOne() {
    Note("RequestAndLoadRewardedAd5_TatraDogLevelOne");
}
void MediationManager::RequestAndLoadRewardedAd6_FishLevelOne() {
    Note("RequestAndLoadRewardedAd6_FishLevelOne");
}
void MediationManager::RequestAndLoadRewardedAd7_RunLevelTwo() {
    Note("RequestAndLoadRewardedAd7_RunLevelTwo");
}
void MediationManager::RequestAndLoadRewardedAd8_NewBallLevelFour() {
    Note("RequestAndLoadRewardedAd8_NewBallLevelFour");
}
void MediationManager::RequestAndLoadRewardedAd9_GiveBallLevelFive() {
    Note("RequestAndLoadRewardedAd9_GiveBallLevelFive");
}
void MediationManager::RequestAndLoadRewardedAd10_SwingsLevelSix() {
    Note("RequestAndLoadRewardedAd10_SwingsLevelSix");
}
void MediationManager::RequestAndLoadRewardedAd11_AmbulanceLevelEight() {
    Note("RequestAndLoadRewardedAd11_AmbulanceLevelEight");
}
void MediationManager::RequestAndLoadRewardedAd12_HouseLevelNine() {
    Note("RequestAndLoadRewardedAd12_HouseLevelNine");
}

void MediationManager::ShowRewardedByPriority(int num, RewardCallback callback) {
    if (num == 1)
        ShowRewardedAd__SkipLvl(std::move(callback));
    else if (num == 2)
        ShowRewardedAd2__2XCoins(std::move(callback));
}

// ---- App-open ----
void MediationManager::ShowAppOpenAd() {
    Note("ShowAppOpenAd");
}  // never available yet
void MediationManager::RequestAndLoadAppOpenAd() {
    Note("RequestAndLoadAppOpenAd");
}
void MediationManager::DestroyAppOpenAd() {
    Note("DestroyAppOpenAd");
}
void MediationManager::enableAppOpenState() {
    showAppOpenAd = false;
}
void MediationManager::EnableAppOpenStateAfterDelay() {
    Invoke("enableAppOpenState", 3.0);
}

// ---- Misc ----
void MediationManager::userEarnRewd() {
    if (callBack) callBack();
}
void MediationManager::AdsInitilize() {
    Note("AdsInitilize");
}
void MediationManager::PrintStatus(std::string text) {
    world().console().Log(text);
}

void MediationManager::Describe(TypeBuilder<MediationManager>& t) {
    using M = MediationManager;
    using NoArg = void (M::*)();
    using IntArg = void (M::*)(int);
    t.Field("showAppOpenAd", &M::showAppOpenAd)
        .Op("ShowBannerAd", &M::ShowBannerAd)
        .Op("HideBannerAd", &M::HideBannerAd)
        .Op("RequestBannerAd", &M::RequestBannerAd)
        .Op("ShowBannerAd2gameplay", &M::ShowBannerAd2gameplay)
        .Op("HideBannerAd2gameplay", &M::HideBannerAd2gameplay)
        .Op("RequestBannerAd2gameplay", &M::RequestBannerAd2gameplay)
        .Op("ShowNAtiveBannerAd_Exit_Reset", &M::ShowNAtiveBannerAd_Exit_Reset)
        .Op("HideNAtiveBannerAd_Exit_Reset", &M::HideNAtiveBannerAd_Exit_Reset)
        .Op("RequestNAtiveBannerAd_Exit_ResetBtns", &M::RequestNAtiveBannerAd_Exit_ResetBtns)
        .Op("ShowNAtiveBannerAd2_levelstart", &M::ShowNAtiveBannerAd2_levelstart)
        .Op("HideNAtiveBannerAd2_levelstart", &M::HideNAtiveBannerAd2_levelstart)
        .Op("RequestNAtiveBannerAd2_levelstart", &M::RequestNAtiveBannerAd2_levelstart)
        .Op("ShowNAtiveBannerAd3_Info_Pause", &M::ShowNAtiveBannerAd3_Info_Pause)
        .Op("HideNAtiveBannerAd3_Info_Pause", &M::HideNAtiveBannerAd3_Info_Pause)
        .Op("RequestNAtiveBannerAd3_Info_Pause", &M::RequestNAtiveBannerAd3_Info_Pause)
        .Op("ShowNAtiveBannerAd4_Success", &M::ShowNAtiveBannerAd4_Success)
        .Op("HideNAtiveBannerAd5_Success", &M::HideNAtiveBannerAd5_Success)
        .Op("RequestNAtiveBannerAd4_Success", &M::RequestNAtiveBannerAd4_Success)
        .Op("ShowNAtiveBannerAd4_Failed", &M::ShowNAtiveBannerAd4_Failed)
        .Op("HideNAtiveBannerAd4_Failed", &M::HideNAtiveBannerAd4_Failed)
        .Op("RequestNAtiveBannerAd5_Failed", &M::RequestNAtiveBannerAd5_Failed)
        .Op("ShowInterstitialAd1__StartOkBtn", &M::ShowInterstitialAd1__StartOkBtn)
        .Op("RequestAndLoadInterstitialAd1_StartOkBtn",
            &M::RequestAndLoadInterstitialAd1_StartOkBtn)
        .Op("ShowInterstitialAd2__NextLvlBtn", &M::ShowInterstitialAd2__NextLvlBtn)
        .Op("RequestAndLoadInterstitialAd2_NextLvlBtn",
            &M::RequestAndLoadInterstitialAd2_NextLvlBtn)
        .Op("ShowInterstalByPriority", &M::ShowInterstalByPriority)
        .Op("ShowRewardedAd__SkipLvl", static_cast<NoArg>(&M::ShowRewardedAd__SkipLvl))
        .Op("ShowRewardedAd2__2XCoins", static_cast<NoArg>(&M::ShowRewardedAd2__2XCoins))
        .Op("ShowRewardedAd3__Coins100", static_cast<NoArg>(&M::ShowRewardedAd3__Coins100))
        .Op("ShowRewardedAd4__ShehperdTutorial",
            static_cast<NoArg>(&M::ShowRewardedAd4__ShehperdTutorial))
        .Op("ShowRewardedAd5__TatraDogLevelOne",
            static_cast<NoArg>(&M::ShowRewardedAd5__TatraDogLevelOne))
        .Op("ShowRewardedAd6__FishLevelOne", static_cast<NoArg>(&M::ShowRewardedAd6__FishLevelOne))
        .Op("ShowRewardedAd7__RunLevelTwo", static_cast<NoArg>(&M::ShowRewardedAd7__RunLevelTwo))
        .Op("ShowRewardedAd8__NewBallLevelFour",
            static_cast<NoArg>(&M::ShowRewardedAd8__NewBallLevelFour))
        .Op("ShowRewardedAd9__GiveBallLevelFive",
            static_cast<NoArg>(&M::ShowRewardedAd9__GiveBallLevelFive))
        .Op("ShowRewardedAd10__SwingsLevelSix",
            static_cast<NoArg>(&M::ShowRewardedAd10__SwingsLevelSix))
        .Op("ShowRewardedAd11__AmbulanceLevelEight",
            static_cast<NoArg>(&M::ShowRewardedAd11__AmbulanceLevelEight))
        .Op("ShowRewardedAd12__HouseLevelNine",
            static_cast<NoArg>(&M::ShowRewardedAd12__HouseLevelNine))
        .Op("RequestAndLoadRewardedAd_SkipLvl", &M::RequestAndLoadRewardedAd_SkipLvl)
        .Op("RequestAndLoadRewardedAd2_2XCoins", &M::RequestAndLoadRewardedAd2_2XCoins)
        .Op("RequestAndLoadRewardedAd3_Coins100", &M::RequestAndLoadRewardedAd3_Coins100)
        .Op("RequestAndLoadRewardedAd4_ShepherdTutorial",
            &M::RequestAndLoadRewardedAd4_ShepherdTutorial)
        .Op("RequestAndLoadRewardedAd5_TatraDogLevelOne",
            &M::RequestAndLoadRewardedAd5_TatraDogLevelOne)
        .Op("RequestAndLoadRewardedAd6_FishLevelOne", &M::RequestAndLoadRewardedAd6_FishLevelOne)
        .Op("RequestAndLoadRewardedAd7_RunLevelTwo", &M::RequestAndLoadRewardedAd7_RunLevelTwo)
        .Op("RequestAndLoadRewardedAd8_NewBallLevelFour",
            &M::RequestAndLoadRewardedAd8_NewBallLevelFour)
        .Op("RequestAndLoadRewardedAd9_GiveBallLevelFive",
            &M::RequestAndLoadRewardedAd9_GiveBallLevelFive)
        .Op("RequestAndLoadRewardedAd10_SwingsLevelSix",
            &M::RequestAndLoadRewardedAd10_SwingsLevelSix)
        .Op("RequestAndLoadRewardedAd11_AmbulanceLevelEight",
            &M::RequestAndLoadRewardedAd11_AmbulanceLevelEight)
        .Op("RequestAndLoadRewardedAd12_HouseLevelNine",
            &M::RequestAndLoadRewardedAd12_HouseLevelNine)
        .Op("ShowRewardedByPriority", static_cast<IntArg>(&M::ShowRewardedByPriority))
        .Op("ShowAppOpenAd", &M::ShowAppOpenAd)
        .Op("RequestAndLoadAppOpenAd", &M::RequestAndLoadAppOpenAd)
        .Op("DestroyAppOpenAd", &M::DestroyAppOpenAd)
        .Op("enableAppOpenState", &M::enableAppOpenState)
        .Op("EnableAppOpenStateAfterDelay", &M::EnableAppOpenStateAfterDelay)
        .Op("userEarnRewd", &M::userEarnRewd)
        .Op("AdsInitilize", &M::AdsInitilize)
        .Op("PrintStatus", &M::PrintStatus);
}

}  // namespace dog
