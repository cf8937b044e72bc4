#pragma once
// MediationManager: the ad front every screen asks for ads through
// (`MediationManager::Instance`). One operation per placement, named as the
// game names them (crossed digits and double underscores included).
//
// Every placement is served by PrimaryAdSdk first: the request operations
// build the placement's ad object and load it, the SDK's events come back on
// the SDK's thread and are handled on the main loop (MediationManager.cpp has
// the handlers, table by table). Banners, medium rectangles and rewarded ads
// fall back to SecondaryAdSdk through MaxSDKManager. Ad units come from the
// ad configuration; with one missing, the front starts no SDK and every
// request behaves as "no ad".
//
// Lifetime: the first scene that carries one sets `Instance` and the object
// survives every scene load; a later copy destroys its own object when created.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/PrimaryAdSdk.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/WallClock.h"

namespace dog {

// The reward of a rewarded show: runs on the main loop, once, only when an ad
// reports the reward as earned.
using RewardCallback = std::function<void()>;

class MediationManager : public Component {
  public:
    static inline Ref<MediationManager> Instance;

    // Ad units, filled from the ad configuration when the front is created.
    std::string bannerId1startgame, bannerId2gameplay, MRecBannerId_ExitBtn_ResetBtn_MainMenu,
        nativeBannerId2_levelStart, nativeBannerId3_Info_Pause, nativeBannerId4_Success,
        nativeBannerId5_Failed;
    std::string interstitialId1_startOkBtn, interstitialId2_nextLvlBtn;
    std::string rewdId_skipLvl, rewdId2_2x, rewId3Coins100_Shop, rewId4ShehpherdDog_Tutorial,
        rewId5TatraSheepDog_LevelOnePlaced, rewId6FishLevelOne, rewId7RunLevelTwo,
        rewId8NewBallLevelFourth, rewId9GiveBallLevelFifth, rewId10SwingsLevelSixth,
        rewId11AmbulanceLevelEight, rewId12HouseLevelnine;
    std::string appOpen1;

    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    WallClock::TimePoint appOpenExpireTime{};  // load time of appOpenAd1 + APPOPEN_TIMEOUT

    // The placements' ad objects; empty until requested. A destroyed full-screen
    // ad stays in its field until the next load succeeds.
    std::shared_ptr<primary::AppOpenAd> appOpenAd1;
    std::shared_ptr<primary::BannerView> bannerView, bannerView2;
    std::shared_ptr<primary::BannerView> nativeBannerView, nativeBannerView2, nativeBannerView3,
        nativeBannerView4, nativeBannerView5;
    std::shared_ptr<primary::InterstitialAd> interstitialAd1, interstitialAd2;
    std::shared_ptr<primary::RewardedAd> rewardedAd, rewardedAd2, rewardedAd3, rewardedAd4,
        rewardedAd5, rewardedAd6, rewardedAd7, rewardedAd8, rewardedAd9, rewardedAd10, rewardedAd11,
        rewardedAd12;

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
    void OnFirstRun() override;  // starts PrimaryAdSdk
    void OnDestroy() override;
    void OnAppPause(bool paused) override;  // a return to the app may show the app-open ad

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
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    void enableAppOpenState();            // showAppOpenAd := false
    void EnableAppOpenStateAfterDelay();  // enableAppOpenState in 3 game seconds
    // A full-screen ad of either SDK opened: showAppOpenAd := true, and a pending
    // enableAppOpenState of an earlier ad is dropped.
    void SuppressAppOpenAds();

    // ---- Misc ----
    void userEarnRewd();                 // runs callBack if one is stored
    void AdsInitilize();                 // starts PrimaryAdSdk, as the first run does
    void PrintStatus(std::string text);  // a console line

    // How often each operation was asked for since this front was created
    // (tests read it to see which screen asked for what).
    int RequestCount(std::string_view op) const;

    static void Describe(TypeBuilder<MediationManager>& t);

    // True when every ad unit was configured (else the front starts no SDK).
    bool configured() const { return configured_; }

    struct BannerSlot;
    struct RewardedSlot;
    struct InterstitialSlot;

  private:
    void Note(std::string_view op);
    PrimaryAdSdk& sdk();
    void InitializationStep();
    void RequestBanner(const BannerSlot& slot);
    void ShowNative(std::shared_ptr<primary::BannerView>& view);
    void HideNative(int placement);
    void RequestInterstitial(const InterstitialSlot& slot);
    void ShowInterstitial(const InterstitialSlot& slot);
    void RequestRewarded(const RewardedSlot& slot);
    void ShowRewarded(int n, RewardCallback callback);
    void RestoreBannerAfterAppOpen();
    Sequence ShowAppOpenAfterResume();
    template <class Ad>
    void DestroyUnlessOnScreen(std::shared_ptr<Ad>& ad);
    void LeftScreen(const primary::FullScreenAd* ad);

    bool configured_ = false;
    // Full-screen ads asked to show and not yet heard closed or failed.
    std::vector<std::shared_ptr<primary::FullScreenAd>> onScreen_;

    std::map<std::string, int, std::less<>> requests_;
};

}  // namespace dog
