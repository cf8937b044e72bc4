#pragma once
// MediationManager: the ad front every screen asks for ads through
// (`MediationManager::Instance`). One operation per placement, named as the
// game names them (crossed digits and double underscores included).
//
// For now there is no ad SDK behind it: every request is accepted at once and
// shows nothing; a rewarded show never runs its callback; the readiness flags
// stay false. The ads subsystem fills the bodies in behind the same names.
//
// Lifetime: the first scene that carries one sets `Instance` and the object
// survives every scene load; a later copy destroys its own object when created.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/TypeRegistry.h"

namespace dog {

// The reward of a rewarded show: runs on the main loop, once, only when an ad
// reports the reward as earned.
using RewardCallback = std::function<void()>;

class MediationManager : public Component {
  public:
    static inline Ref<MediationManager> Instance;

    // Readiness of the choice placements (rewarded 6..12): true only while that
    // placement's ad is loaded and not yet opened. False at launch.
    static inline bool fish = false;       // rewarded 6, level id 0
    static inline bool Run = false;        // rewarded 7, level id 1
    static inline bool NewBall = false;    // rewarded 8, level id 3
    static inline bool GiveBall = false;   // rewarded 9, level id 4
    static inline bool Swings = false;     // rewarded 10, level id 5
    static inline bool Ambulance = false;  // rewarded 11, level id 7
    static inline bool Houses = false;     // rewarded 12, level id 8

    bool showAppOpenAd =
        false;  // true = suppress app-open ads (a full-screen ad is up or just closed)
    RewardCallback callBack;  // pending reward of the last rewarded show that reached an SDK

    void OnCreate() override;
    void OnDestroy() override;

    // ---- Banners ----
    void ShowBannerAd();
    void HideBannerAd();
    void RequestBannerAd();
    void ShowBannerAd2gameplay();
    void HideBannerAd2gameplay();
    void RequestBannerAd2gameplay();

    // ---- Medium rectangles ("native banners"); each pair acts on the placement of its last word
    // ----
    void ShowNAtiveBannerAd_Exit_Reset();
    void HideNAtiveBannerAd_Exit_Reset();
    void RequestNAtiveBannerAd_Exit_ResetBtns();
    void ShowNAtiveBannerAd2_levelstart();
    void HideNAtiveBannerAd2_levelstart();
    void RequestNAtiveBannerAd2_levelstart();
    void ShowNAtiveBannerAd3_Info_Pause();
    void HideNAtiveBannerAd3_Info_Pause();
    void RequestNAtiveBannerAd3_Info_Pause();
    void ShowNAtiveBannerAd4_Success();
    void HideNAtiveBannerAd5_Success();
    void RequestNAtiveBannerAd4_Success();
    void ShowNAtiveBannerAd4_Failed();
    void HideNAtiveBannerAd4_Failed();
    void RequestNAtiveBannerAd5_Failed();

    // ---- Interstitials: either a full-screen ad or nothing; the caller never waits ----
    void ShowInterstitialAd1__StartOkBtn();
    void RequestAndLoadInterstitialAd1_StartOkBtn();
    void ShowInterstitialAd2__NextLvlBtn();
    void RequestAndLoadInterstitialAd2_NextLvlBtn();
    void ShowInterstalByPriority(int num);  // 1 or 2; anything else does nothing

    // ---- Rewarded: the callback runs only for an earned reward. The no-argument
    // forms (for scene bindings and scripts) grant nothing. ----
    void ShowRewardedAd__SkipLvl(RewardCallback callback);
    void ShowRewardedAd2__2XCoins(RewardCallback callback);
    void ShowRewardedAd3__Coins100(RewardCallback callback);
    void ShowRewardedAd4__ShehperdTutorial(RewardCallback callback);
    void ShowRewardedAd5__TatraDogLevelOne(RewardCallback callback);
    void ShowRewardedAd6__FishLevelOne(RewardCallback callback);
    void ShowRewardedAd7__RunLevelTwo(RewardCallback callback);
    void ShowRewardedAd8__NewBallLevelFour(RewardCallback callback);
    void ShowRewardedAd9__GiveBallLevelFive(RewardCallback callback);
    void ShowRewardedAd10__SwingsLevelSix(RewardCallback callback);
    void ShowRewardedAd11__AmbulanceLevelEight(RewardCallback callback);
    void ShowRewardedAd12__HouseLevelNine(RewardCallback callback);
    void ShowRewardedAd__SkipLvl() { ShowRewardedAd__SkipLvl(nullptr); }
    void ShowRewardedAd2__2XCoins() { ShowRewardedAd2__2XCoins(nullptr); }
    void ShowRewardedAd3__Coins100() { ShowRewardedAd3__Coins100(nullptr); }
    void ShowRewardedAd4__ShehperdTutorial() { ShowRewardedAd4__ShehperdTutorial(nullptr); }
    void ShowRewardedAd5__TatraDogLevelOne() { ShowRewardedAd5__TatraDogLevelOne(nullptr); }
    void ShowRewardedAd6__FishLevelOne() { ShowRewardedAd6__FishLevelOne(nullptr); }
    void ShowRewardedAd7__RunLevelTwo() { ShowRewardedAd7__RunLevelTwo(nullptr); }
    void ShowRewardedAd8__NewBallLevelFour() { ShowRewardedAd8__NewBallLevelFour(nullptr); }
    void ShowRewardedAd9__GiveBallLevelFive() { ShowRewardedAd9__GiveBallLevelFive(nullptr); }
    void ShowRewardedAd10__SwingsLevelSix() { ShowRewardedAd10__SwingsLevelSix(nullptr); }
    void ShowRewardedAd11__AmbulanceLevelEight() { ShowRewardedAd11__AmbulanceLevelEight(nullptr); }
    void ShowRewardedAd12__HouseLevelNine() { ShowRewardedAd12__HouseLevelNine(nullptr); }
    void RequestAndLoadRewardedAd_SkipLvl();
    void RequestAndLoadRewardedAd2_2XCoins();
    void RequestAndLoadRewardedAd3_Coins100();
    void RequestAndLoadRewardedAd4_ShepherdTutorial();
    void RequestAndLoadRewardedAd5_TatraDogLevelOne();
    void RequestAndLoadRewardedAd6_FishLevelOne();
    void RequestAndLoadRewardedAd7_RunLevelTwo();
    void RequestAndLoadRewardedAd8_NewBallLevelFour();
    void RequestAndLoadRewardedAd9_GiveBallLevelFive();
    void RequestAndLoadRewardedAd10_SwingsLevelSix();
    void RequestAndLoadRewardedAd11_AmbulanceLevelEight();
    void RequestAndLoadRewardedAd12_HouseLevelNine();
    // 1 = skip level, 2 = double coins; anything else does nothing.
    void ShowRewardedByPriority(int num, RewardCallback callback);
    void ShowRewardedByPriority(int num) { ShowRewardedByPriority(num, nullptr); }

    // ---- App-open ad ----
    bool IsAppOpenAdAvailable() const { return false; }
    void ShowAppOpenAd();
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    void enableAppOpenState();            // showAppOpenAd := false
    void EnableAppOpenStateAfterDelay();  // enableAppOpenState in 3 game seconds

    // ---- Misc ----
    void userEarnRewd();                 // runs callBack if one is stored
    void AdsInitilize();                 // starts the SDKs (none yet)
    void PrintStatus(std::string text);  // a console line

    // How often each operation was asked for since this front was created
    // (tests read it to see which screen asked for what).
    int RequestCount(std::string_view op) const;

    static void Describe(TypeBuilder<MediationManager>& t);

  private:
    void Note(std::string_view op);
    void NoRewardedAd(std::string_view op, RewardCallback callback);

    std::map<std::string, int, std::less<>> requests_;
};

}  // namespace dog
