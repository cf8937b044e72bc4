/*
 * Serves the game's ad placements from PrimaryAdSdk and turns to MaxSDKManager where the primary
 * has nothing to offer. Static tables hold what differs between placements, and one request, show
 * and handler routine per family works from the row it is given. OnCreate reads the unit ids,
 * AdsInitilize starts the SDK, and InitializationStep makes the first requests on the main loop;
 * later requests follow from closes, hides and refused shows. The full-screen families share
 * onScreen_, which protects a showing ad from a reload, and showAppOpenAd, which holds app-open
 * ads back.
 */
#include "ads/MediationManager.h"

#include <fmt/format.h>

#include "ads/BannerAd_Show_Hide.h"
#include "ads/MainLoopHop.h"
#include "ads/MaxSDKManager.h"
#include "platform/ads/AdsConfig.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

using namespace primary;
using M = MediationManager;

// ---- The placement tables ---------------------------------------------------------
// Each family's members differ only in data; the request, show and handler code
// below is written once per family and reads its row.

struct MediationManager::BannerSlot {
    const char* requestOp;
    // Unit and view are pointers to members, so a constant row can name a field without having an
    // object; `this->*slot.unit` applies it to the live front.
    std::string M::*unit;
    std::shared_ptr<BannerView> M::*view;
    bool standard;  // a standard banner (shows itself when loaded); else a medium rectangle
    const char* requestLine;
    // Null for medium rectangles, which stay hidden after loading until a Show operation asks for
    // them.
    void (M::*show)();  // standard banners: the show the loaded handler runs
};

struct MediationManager::InterstitialSlot {
    int n;
    // Handed to Invoke for the delayed reload, so it must equal the name under which Describe
    // registers the request operation.
    const char* requestOp;
    std::string M::*unit;
    std::shared_ptr<InterstitialAd> M::*ad;
};

struct MediationManager::RewardedSlot {
    // Counts from 1, while the table counts from 0: placement 7 is kRewarded[6]. It also goes into
    // the log lines.
    int n;
    const char* requestOp;
    // The name under which ShowRewarded counts the attempt, whichever SDK ends up serving it.
    const char* showOp;
    std::string M::*unit;
    std::shared_ptr<RewardedAd> M::*ad;
    // A plain pointer suffices because the flags are static members. Placements 1 to 5 have none
    // and hold null, which SetFlag skips.
    bool* flag;  // readiness flag of the choice placements 6..12
};

namespace {

// Index: 0 top, 1 gameplay, 2 exit/reset, 3 level start, 4 info/pause, 5 success, 6 failed.
const M::BannerSlot kBanners[] = {
    {"RequestBannerAd", &M::bannerId1startgame, &M::bannerView, true, "Requesting Banner ad.",
     &M::ShowBannerAd},
    {"RequestBannerAd2gameplay", &M::bannerId2gameplay, &M::bannerView2, true,
     "Requesting Banner ad gameplay.", &M::ShowBannerAd2gameplay},
    {"RequestNAtiveBannerAd_Exit_ResetBtns", &M::MRecBannerId_ExitBtn_ResetBtn_MainMenu,
     &M::nativeBannerView, false, "Requesting Banner ad.", nullptr},
    {"RequestNAtiveBannerAd2_levelstart", &M::nativeBannerId2_levelStart, &M::nativeBannerView2,
     false, "Requesting Banner ad.", nullptr},
    {"RequestNAtiveBannerAd3_Info_Pause", &M::nativeBannerId3_Info_Pause, &M::nativeBannerView3,
     false, "Requesting Banner ad.", nullptr},
    {"RequestNAtiveBannerAd4_Success", &M::nativeBannerId4_Success, &M::nativeBannerView4, false,
     "Requesting Banner ad.", nullptr},
    {"RequestNAtiveBannerAd5_Failed", &M::nativeBannerId5_Failed, &M::nativeBannerView5, false,
     "Requesting Banner ad.", nullptr},
};

// Rows are picked by position: the operations for ad 1 use index 0 and those for ad 2 use index 1,
// so the order must not change.
const M::InterstitialSlot kInterstitials[] = {
    {1, "RequestAndLoadInterstitialAd1_StartOkBtn", &M::interstitialId1_startOkBtn,
     &M::interstitialAd1},
    {2, "RequestAndLoadInterstitialAd2_NextLvlBtn", &M::interstitialId2_nextLvlBtn,
     &M::interstitialAd2},
};

// ShowRewarded takes row n - 1 and the request operations use fixed indexes, so a new row belongs
// at the end; one put in the middle would shift every placement after it to another unit.
const M::RewardedSlot kRewarded[] = {
    {1, "RequestAndLoadRewardedAd_SkipLvl", "ShowRewardedAd__SkipLvl", &M::rewdId_skipLvl,
     &M::rewardedAd, nullptr},
    {2, "RequestAndLoadRewardedAd2_2XCoins", "ShowRewardedAd2__2XCoins", &M::rewdId2_2x,
     &M::rewardedAd2, nullptr},
    {3, "RequestAndLoadRewardedAd3_Coins100", "ShowRewardedAd3__Coins100", &M::rewId3Coins100_Shop,
     &M::rewardedAd3, nullptr},
    {4, "RequestAndLoadRewardedAd4_ShepherdTutorial", "ShowRewardedAd4__ShehperdTutorial",
     &M::rewId4ShehpherdDog_Tutorial, &M::rewardedAd4, nullptr},
    {5, "RequestAndLoadRewardedAd5_TatraDogLevelOne", "ShowRewardedAd5__TatraDogLevelOne",
     &M::rewId5TatraSheepDog_LevelOnePlaced, &M::rewardedAd5, nullptr},
    {6, "RequestAndLoadRewardedAd6_FishLevelOne", "ShowRewardedAd6__FishLevelOne",
     &M::rewId6FishLevelOne, &M::rewardedAd6, &M::fish},
    {7, "RequestAndLoadRewardedAd7_RunLevelTwo", "ShowRewardedAd7__RunLevelTwo",
     &M::rewId7RunLevelTwo, &M::rewardedAd7, &M::Run},
    {8, "RequestAndLoadRewardedAd8_NewBallLevelFour", "ShowRewardedAd8__NewBallLevelFour",
     &M::rewId8NewBallLevelFourth, &M::rewardedAd8, &M::NewBall},
    {9, "RequestAndLoadRewardedAd9_GiveBallLevelFive", "ShowRewardedAd9__GiveBallLevelFive",
     &M::rewId9GiveBallLevelFifth, &M::rewardedAd9, &M::GiveBall},
    {10, "RequestAndLoadRewardedAd10_SwingsLevelSix", "ShowRewardedAd10__SwingsLevelSix",
     &M::rewId10SwingsLevelSixth, &M::rewardedAd10, &M::Swings},
    {11, "RequestAndLoadRewardedAd11_AmbulanceLevelEight", "ShowRewardedAd11__AmbulanceLevelEight",
     &M::rewId11AmbulanceLevelEight, &M::rewardedAd11, &M::Ambulance},
    {12, "RequestAndLoadRewardedAd12_HouseLevelNine", "ShowRewardedAd12__HouseLevelNine",
     &M::rewId12HouseLevelnine, &M::rewardedAd12, &M::Houses},
};

// "Rewarded ad loaded." for placements 1 to 3, "Rewarded ad loaded 7." from 4 on.
std::string Numbered(const char* words, int n) {
    return n <= 3 ? fmt::format("{}.", words) : fmt::format("{} {}.", words, n);
}

std::string PaidLine(const char* words, const AdValue& v) {
    return fmt::format("{} {} {}", words, v.CurrencyCode, v.Value);
}

void SetFlag(bool* flag, bool on) {
    // The null test lets the same load and show handlers serve placements with and without a
    // readiness flag.
    if (flag) *flag = on;
}

MaxSDKManager* Secondary() {
    // Null until the secondary adapter has been created and again after it is destroyed, so
    // callers test the result before using it.
    return MaxSDKManager::instance.get();
}

}  // namespace

// ---- Lifetime ---------------------------------------------------------------------------

void MediationManager::OnCreate() {
    world().MarkPersistent(object());
    if (Instance && Instance.get() != this) {
        // The first scene was loaded again: the live front stays, this copy goes.
        world().Destroy(&object());
        return;
    }
    Instance = this;
    // Every placement's unit, or none: a front with a hole would serve some
    // placements and silently not others.
    AdsConfig& config = world().System<AdsConfig>();
    // Starts from whether the configuration could be read at all. A single missing unit then turns
    // it false for good, and AdsInitilize makes no ads.
    configured_ = config.ok();
    if (!configured_) return;
    // A miss does not end the loop below, so some fields can be filled while configured_ is false.
    // The flag, not a non-empty field, tells whether ads may start.
    auto read = [&](const char* name, std::string& into) {
        if (auto unit = config.Unit("primary", name))
            into = *unit;
        else
            configured_ = false;
    };
    // Pairs a configuration key with the field it fills. A new placement needs an entry here as
    // well as a table row, or its unit id stays empty and configured_ does not notice.
    const std::pair<const char*, std::string M::*> units[] = {
        {"bannerId1startgame", &M::bannerId1startgame},
        {"bannerId2gameplay", &M::bannerId2gameplay},
        {"MRecBannerId_ExitBtn_ResetBtn_MainMenu", &M::MRecBannerId_ExitBtn_ResetBtn_MainMenu},
        {"nativeBannerId2_levelStart", &M::nativeBannerId2_levelStart},
        {"nativeBannerId3_Info_Pause", &M::nativeBannerId3_Info_Pause},
        {"nativeBannerId4_Success", &M::nativeBannerId4_Success},
        {"nativeBannerId5_Failed", &M::nativeBannerId5_Failed},
        {"interstitialId1_startOkBtn", &M::interstitialId1_startOkBtn},
        {"interstitialId2_nextLvlBtn", &M::interstitialId2_nextLvlBtn},
        {"rewdId_skipLvl", &M::rewdId_skipLvl},
        {"rewdId2_2x", &M::rewdId2_2x},
        {"rewId3Coins100_Shop", &M::rewId3Coins100_Shop},
        {"rewId4ShehpherdDog_Tutorial", &M::rewId4ShehpherdDog_Tutorial},
        {"rewId5TatraSheepDog_LevelOnePlaced", &M::rewId5TatraSheepDog_LevelOnePlaced},
        {"rewId6FishLevelOne", &M::rewId6FishLevelOne},
        {"rewId7RunLevelTwo", &M::rewId7RunLevelTwo},
        {"rewId8NewBallLevelFourth", &M::rewId8NewBallLevelFourth},
        {"rewId9GiveBallLevelFifth", &M::rewId9GiveBallLevelFifth},
        {"rewId10SwingsLevelSixth", &M::rewId10SwingsLevelSixth},
        {"rewId11AmbulanceLevelEight", &M::rewId11AmbulanceLevelEight},
        {"rewId12HouseLevelnine", &M::rewId12HouseLevelnine},
        {"appOpen1", &M::appOpen1},
    };
    for (auto& [name, field] : units) read(name, this->*field);
}

void MediationManager::OnFirstRun() {
    // A second copy has already asked for its own destruction in OnCreate; this test keeps it from
    // initialising the SDK again if it still gets a first run.
    if (Instance.get() != this) return;
    AdsInitilize();
}

void MediationManager::OnDestroy() {
    // When a second copy goes, Instance points to the live front and has to stay as it is.
    if (Instance.get() == this) Instance = nullptr;
}

PrimaryAdSdk& MediationManager::sdk() {
    return world().System<PrimaryAdSdk>();
}

void MediationManager::Note(std::string_view op) {
    // The lookup works on the view, so a std::string is built just for the first call under a
    // name; later calls raise the count in place.
    auto it = requests_.find(op);
    if (it == requests_.end())
        requests_.emplace(std::string(op), 1);
    else
        ++it->second;
}

int MediationManager::RequestCount(std::string_view op) const {
    auto it = requests_.find(op);
    // A name that was never noted gives 0, and the query adds no entry to the map.
    return it == requests_.end() ? 0 : it->second;
}

// The SDK answers on its own thread; the step that creates ad objects goes
// through its main-loop executor.
void MediationManager::AdsInitilize() {
    Note("AdsInitilize");
    if (!configured_) {
        world().console().Log(
            "MediationManager: the ad configuration is incomplete; no ads this session");
        return;
    }
    PrimaryAdSdk* primary = &sdk();
    // The answer can come after the front is gone. The Ref then yields null and the step is
    // skipped, where a captured `this` would dangle.
    Ref<MediationManager> self(this);
    World* w = &world();
    // Recorded here because this operation runs on the main loop; CheckMainLoop later compares the
    // start-up step's thread with it.
    const std::thread::id mainLoop = std::this_thread::get_id();
    primary->Initialize([primary, self, w, mainLoop](InitializationStatus) {
        primary->RunOnMainLoop([self, w, mainLoop] {
            ads::CheckMainLoop(*w, mainLoop, "the ad start-up step");
            if (MediationManager* m = self.get()) m->InitializationStep();
        });
    });
}

void MediationManager::InitializationStep() {
    PrintStatus("Initialization complete.");
    // The gameplay banner is left out of the first requests: ShowBannerAd2gameplay makes it when
    // it is first needed.
    RequestBannerAd();
    RequestNAtiveBannerAd_Exit_ResetBtns();
    RequestNAtiveBannerAd2_levelstart();
    RequestNAtiveBannerAd3_Info_Pause();
    RequestNAtiveBannerAd4_Success();
    RequestNAtiveBannerAd5_Failed();
    // Goes straight to the shared routine, so these first rewarded loads do not appear in
    // RequestCount under their operation names, while the other first requests do.
    for (auto& r : kRewarded) RequestRewarded(r);
    RequestAndLoadInterstitialAd1_StartOkBtn();
    RequestAndLoadInterstitialAd2_NextLvlBtn();
    RequestAndLoadAppOpenAd();
}

// ---- Banner views -------------------------------------------------------------------------

void MediationManager::RequestBanner(const BannerSlot& slot) {
    PrintStatus(slot.requestLine);
    auto& view = this->*slot.view;
    // The old view must be destroyed before the pointer is replaced, or it would stay with the SDK
    // with no field left to hide it by. The handlers belong to the view, so each new one gets its
    // own set.
    if (view) view->Destroy();
    view = sdk().CreateBannerView(this->*slot.unit,
                                  slot.standard ? AdSize::Banner : AdSize::MediumRectangle,
                                  slot.standard ? AdPosition::Top() : AdPosition::Offset(0, 70));
    // The handlers outlive this call and keep the row's address. That holds because the rows are
    // static tables; a slot built on the stack would leave them a dangling pointer.
    const BannerSlot* row = &slot;
    const bool std_ = slot.standard;
    view->OnBannerAdLoaded += Hop(*this, [row, std_](M& m) {
        m.PrintStatus(std_ ? "Banner ad loaded." : "Native Banner ad loaded.");
        // For the top banner this runs ShowBannerAd, which finds the view and shows it, so a
        // finished load also counts as a ShowBannerAd call in requests_. Rectangles have no show
        // and stay hidden.
        if (row->show) (m.*row->show)();
    });
    view->OnBannerAdLoadFailed += Hop(*this, [std_](M& m, AdError e) {
        if (std_) {
            m.PrintStatus("Banner ad failed to load with error: " + e.GetMessage());
            // A failed standard banner brings up the secondary one in its place; ShowBannerAd and
            // ShowBannerAd2gameplay take that one down again.
            if (MaxSDKManager* max = Secondary()) max->ShowTopBanner();
        } else {
            m.PrintStatus("Native Banner ad failed to load with error: " + e.GetMessage());
        }
    });
    view->OnAdImpressionRecorded += Hop(*this, [std_](M& m) {
        m.PrintStatus(std_ ? "Banner ad recorded an impression."
                           : "Native Banner ad recorded an impression.");
    });
    view->OnAdClicked += Hop(*this, [std_](M& m) {
        m.PrintStatus(std_ ? "Banner ad recorded a click." : "NAtive Banner ad recorded a click.");
    });
    view->OnAdFullScreenContentOpened += Hop(*this, [std_](M& m) {
        m.PrintStatus(std_ ? "Banner ad opening." : "Native Banner ad opening.");
    });
    view->OnAdFullScreenContentClosed += Hop(*this, [row, std_](M& m) {
        m.PrintStatus(std_ ? "Banner ad closed." : "NAtive Banner ad closed.");
        // Destroys the view that reported the close and makes a new one. Hop has moved this to a
        // later step of the main loop, so the view is not destroyed from inside its own
        // notification.
        m.RequestBanner(*row);
    });
    view->OnAdPaid += Hop(*this, [](M& m, AdValue v) {
        m.PrintStatus(PaidLine("Banner ad received a paid event.", v));
    });
    // Loading starts after the handlers are attached, so even a quick answer is heard.
    view->LoadAd(AdRequest::Builder().Build());
    // The new view starts hidden. A standard banner comes back through the loaded handler above, a
    // rectangle through its Show operation.
    view->Hide();
}

void MediationManager::RequestBannerAd() {
    // Counts calls of this operation alone. Requests made by a close, by a hide or by a show
    // without a view go straight to RequestBanner and are not counted here.
    Note("RequestBannerAd");
    RequestBanner(kBanners[0]);
}
void MediationManager::RequestBannerAd2gameplay() {
    Note("RequestBannerAd2gameplay");
    RequestBanner(kBanners[1]);
}
void MediationManager::RequestNAtiveBannerAd_Exit_ResetBtns() {
    Note("RequestNAtiveBannerAd_Exit_ResetBtns");
    RequestBanner(kBanners[2]);
}
void MediationManager::RequestNAtiveBannerAd2_levelstart() {
    Note("RequestNAtiveBannerAd2_levelstart");
    RequestBanner(kBanners[3]);
}
void MediationManager::RequestNAtiveBannerAd3_Info_Pause() {
    Note("RequestNAtiveBannerAd3_Info_Pause");
    RequestBanner(kBanners[4]);
}
void MediationManager::RequestNAtiveBannerAd4_Success() {
    Note("RequestNAtiveBannerAd4_Success");
    RequestBanner(kBanners[5]);
}
void MediationManager::RequestNAtiveBannerAd5_Failed() {
    Note("RequestNAtiveBannerAd5_Failed");
    RequestBanner(kBanners[6]);
}

void MediationManager::ShowBannerAd() {
    Note("ShowBannerAd");
    // Without a view nothing appears yet: the request leaves a hidden view loading, and its loaded
    // handler calls this method again, which then takes the first branch.
    if (bannerView)
        bannerView->Show();
    else
        RequestBanner(kBanners[0]);
    // Both SDKs place this banner at the top of the screen, so the secondary one is hidden in
    // either case, even while the primary is still loading.
    if (MaxSDKManager* max = Secondary()) max->HideTopBanner();
}
void MediationManager::HideBannerAd() {
    Note("HideBannerAd");
    // The view is kept, so the next ShowBannerAd can show it without a new load. The rectangles
    // work differently: HideNative replaces theirs.
    if (bannerView) bannerView->Hide();
}
void MediationManager::ShowBannerAd2gameplay() {
    Note("ShowBannerAd2gameplay");
    // Shares the top position with the menus' banner, which is why BannerAd_Show_Hide hides that
    // one before it calls this. The first call normally finds no view and requests it.
    if (bannerView2)
        bannerView2->Show();
    else
        RequestBanner(kBanners[1]);
    if (MaxSDKManager* max = Secondary()) max->HideTopBanner();
}
void MediationManager::HideBannerAd2gameplay() {
    Note("HideBannerAd2gameplay");
    if (bannerView2) bannerView2->Hide();
}

// A medium rectangle shows its primary view whether or not it has loaded;
// only before the SDK has made one does the secondary rectangle stand in.
void MediationManager::ShowNative(std::shared_ptr<BannerView>& view) {
    if (view) {
        PrintStatus("Native");
        // Show is called on the view as it stands; a rectangle that is still loading is not
        // replaced by the secondary one.
        view->Show();
    } else if (MaxSDKManager* max = Secondary()) {
        max->ShowNative();
    }
}

// Every hide fetches a fresh rectangle for the next appearance.
void MediationManager::HideNative(int placement) {
    // The argument is an index into kBanners, 2 to 6 for the rectangles, and not the number in an
    // operation's name.
    const BannerSlot& slot = kBanners[placement];
    if (auto& view = this->*slot.view) {
        PrintStatus("Nonative");
        view->Hide();
        // Must follow Hide: the request destroys this view and leaves a new hidden one loading in
        // the same field.
        RequestBanner(slot);
    }
    // Sent even when a primary view exists, because the secondary rectangle may have been shown
    // before that view was made and would otherwise stay up.
    if (MaxSDKManager* max = Secondary()) max->HideNative();
}

void MediationManager::ShowNAtiveBannerAd_Exit_Reset() {
    Note("ShowNAtiveBannerAd_Exit_Reset");
    ShowNative(nativeBannerView);
}
void MediationManager::HideNAtiveBannerAd_Exit_Reset() {
    Note("HideNAtiveBannerAd_Exit_Reset");
    HideNative(2);
}
void MediationManager::ShowNAtiveBannerAd2_levelstart() {
    Note("ShowNAtiveBannerAd2_levelstart");
    ShowNative(nativeBannerView2);
}
void MediationManager::HideNAtiveBannerAd2_levelstart() {
    Note("HideNAtiveBannerAd2_levelstart");
    HideNative(3);
}
void MediationManager::ShowNAtiveBannerAd3_Info_Pause() {
    Note("ShowNAtiveBannerAd3_Info_Pause");
    ShowNative(nativeBannerView3);
}
void MediationManager::HideNAtiveBannerAd3_Info_Pause() {
    Note("HideNAtiveBannerAd3_Info_Pause");
    HideNative(4);
}
void MediationManager::ShowNAtiveBannerAd4_Success() {
    Note("ShowNAtiveBannerAd4_Success");
    ShowNative(nativeBannerView4);
}
void MediationManager::HideNAtiveBannerAd5_Success() {
    Note("HideNAtiveBannerAd5_Success");
    // Pairs with ShowNAtiveBannerAd4_Success although the numbers in the names differ: row 5 holds
    // nativeBannerView4, the view that operation shows.
    HideNative(5);
}
void MediationManager::ShowNAtiveBannerAd4_Failed() {
    Note("ShowNAtiveBannerAd4_Failed");
    // The failed panel's view is number 5 although the operation's name says 4.
    // HideNAtiveBannerAd4_Failed is its partner and reaches the same view through row 6.
    ShowNative(nativeBannerView5);
}
void MediationManager::HideNAtiveBannerAd4_Failed() {
    Note("HideNAtiveBannerAd4_Failed");
    HideNative(6);
}

// ---- Interstitials --------------------------------------------------------------------------

void MediationManager::RequestInterstitial(const InterstitialSlot& slot) {
    PrintStatus(fmt::format("Requesting Interstitial ad {}.", slot.n));
    // The field goes on holding the old ad until a load succeeds, so a non-null field alone does
    // not mean that an ad can be shown; ShowInterstitial asks CanShowAd too.
    DestroyUnlessOnScreen(this->*slot.ad);
    const InterstitialSlot* row = &slot;
    sdk().LoadInterstitial(
        this->*slot.unit, AdRequest::Builder().Build(),
        Hop(*this, [row](M& m, std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            // A failed load is logged and sets no timer. The next attempt comes from
            // ShowInterstitial, which schedules a reload when it finds nothing to show.
            if (e)
                return m.PrintStatus("Interstitial ad failed to load with error: " +
                                     e->GetMessage());
            if (!ad) return m.PrintStatus("Interstitial ad failed to load.");
            m.PrintStatus("Interstitial ad loaded.");
            m.*row->ad = ad;
            // Serves as an identity for LeftScreen. Capturing the shared pointer in the ad's own
            // handlers would make the ad keep itself alive.
            const FullScreenAd* raw = ad.get();
            // This code already runs on the main loop, so the thread these inner Hops record is
            // the right one for their later check.
            ad->OnAdFullScreenContentOpened += Hop(m, [](M& f) {
                f.PrintStatus("Interstitial ad opening.");
                f.SuppressAppOpenAds();
            });
            ad->OnAdFullScreenContentClosed += Hop(m, [row, raw](M& f) {
                f.PrintStatus("Interstitial ad closed.");
                // Has to come before the reload 5 s later, which would otherwise still find the ad
                // in onScreen_ and leave it undestroyed. App-open ads are allowed again at 3 s,
                // two seconds before that reload.
                f.LeftScreen(raw);
                f.Invoke("enableAppOpenState", 3.0);
                f.Invoke(row->requestOp, 5.0);
            });
            ad->OnAdImpressionRecorded +=
                Hop(m, [](M& f) { f.PrintStatus("Interstitial ad recorded an impression."); });
            ad->OnAdClicked +=
                Hop(m, [](M& f) { f.PrintStatus("Interstitial ad recorded a click."); });
            ad->OnAdFullScreenContentFailed += Hop(m, [raw](M& f, AdError err) {
                f.PrintStatus("Interstitial ad failed to show with error: " + err.GetMessage());
                // A failed show must leave the list too; a leftover entry would keep the ad alive
                // and exempt from destruction.
                f.LeftScreen(raw);
            });
            ad->OnAdPaid += Hop(m, [](M& f, AdValue v) {
                f.PrintStatus(PaidLine("Interstitial ad received a paid event.", v));
            });
        }));
}

void MediationManager::RequestAndLoadInterstitialAd1_StartOkBtn() {
    // Also reached by name through row 0, 5 s after a close or a refused show, and those calls are
    // counted as well.
    Note("RequestAndLoadInterstitialAd1_StartOkBtn");
    RequestInterstitial(kInterstitials[0]);
}
void MediationManager::RequestAndLoadInterstitialAd2_NextLvlBtn() {
    Note("RequestAndLoadInterstitialAd2_NextLvlBtn");
    RequestInterstitial(kInterstitials[1]);
}

void MediationManager::ShowInterstitial(const InterstitialSlot& slot) {
    auto& ad = this->*slot.ad;
    if (ad && ad->CanShowAd()) {
        // Added before Show, so a reload that falls between this call and the opened event already
        // finds the ad protected.
        onScreen_.push_back(ad);
        ad->Show();
        return;
    }
    PrintStatus(fmt::format("Interstitial ad {} is not ready yet.", slot.n));
    // Requests a replacement 5 s from now and shows nothing when it arrives; the caller has to ask
    // again.
    Invoke(slot.requestOp, 5.0);
}

void MediationManager::ShowInterstitialAd1__StartOkBtn() {
    Note("ShowInterstitialAd1__StartOkBtn");
    ShowInterstitial(kInterstitials[0]);
}
void MediationManager::ShowInterstitialAd2__NextLvlBtn() {
    Note("ShowInterstitialAd2__NextLvlBtn");
    ShowInterstitial(kInterstitials[1]);
}

void MediationManager::ShowInterstalByPriority(int num) {
    // Numbers other than 1 and 2 do nothing.
    if (num == 1)
        ShowInterstitialAd1__StartOkBtn();
    else if (num == 2)
        ShowInterstitialAd2__NextLvlBtn();
}

// ---- Rewarded -------------------------------------------------------------------------------

void MediationManager::RequestRewarded(const RewardedSlot& slot) {
    DestroyUnlessOnScreen(this->*slot.ad);
    PrintStatus(Numbered("Requesting Rewarded ad", slot.n));
    const RewardedSlot* row = &slot;
    sdk().LoadRewarded(
        this->*slot.unit, AdRequest::Builder().Build(),
        Hop(*this, [row](M& m, std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
            if (e) {
                // The flag stands for an ad that is loaded and not yet opened, so both ways a load
                // can fail turn it off.
                SetFlag(row->flag, false);
                return m.PrintStatus("Rewarded ad failed to load with error: " + e->GetMessage());
            }
            if (!ad) {
                SetFlag(row->flag, false);
                return m.PrintStatus("Rewarded ad failed to load.");
            }
            m.PrintStatus(Numbered("Rewarded ad loaded", row->n));
            m.*row->ad = ad;
            // Raised after the field holds the new ad, so code that sees the flag set finds that
            // ad in place.
            SetFlag(row->flag, true);
            const FullScreenAd* raw = ad.get();
            ad->OnAdFullScreenContentOpened += Hop(m, [row](M& f) {
                f.PrintStatus("Rewarded ad opening.");
                f.SuppressAppOpenAds();
                // An opened ad is used up, so the placement stops counting as ready at once rather
                // than at the close.
                SetFlag(row->flag, false);
            });
            ad->OnAdFullScreenContentClosed += Hop(m, [row, raw](M& f) {
                f.PrintStatus(Numbered("Rewarded ad closed", row->n));
                f.LeftScreen(raw);
                f.Invoke("enableAppOpenState", 3.0);
                // The reload goes by name through the row, so one handler serves all twelve
                // placements; for row 6 it runs RequestAndLoadRewardedAd7_RunLevelTwo.
                f.Invoke(row->requestOp, 5.0);
                SetFlag(row->flag, false);
            });
            ad->OnAdImpressionRecorded +=
                Hop(m, [](M& f) { f.PrintStatus("Rewarded ad recorded an impression."); });
            ad->OnAdClicked += Hop(m, [](M& f) { f.PrintStatus("Rewarded ad recorded a click."); });
            ad->OnAdFullScreenContentFailed += Hop(m, [row, raw](M& f, AdError err) {
                f.PrintStatus("Rewarded ad failed to show with error: " + err.GetMessage());
                f.LeftScreen(raw);
                // A failed show turns the flag off and schedules no reload itself; the next show
                // attempt does that if the ad can no longer be shown.
                SetFlag(row->flag, false);
            });
            ad->OnAdPaid += Hop(m, [](M& f, AdValue v) {
                f.PrintStatus(PaidLine("Rewarded ad received a paid event.", v));
            });
        }));
}

// The primary ad if it can show; else the secondary SDK gets the same callback.
void MediationManager::ShowRewarded(int n, RewardCallback callback) {
    // n must lie in 1 to 12, as nothing here checks it. The twelve named operations below pass
    // constants.
    const RewardedSlot& slot = kRewarded[n - 1];
    Note(slot.showOp);
    auto& ad = this->*slot.ad;
    if (ad && ad->CanShowAd()) {
        // Replaced only when the primary ad is really about to show, so a refused attempt leaves
        // the callback of an earlier show untouched.
        callBack = std::move(callback);
        onScreen_.push_back(ad);
        // One show earns one reward, however often its SDK reports it.
        auto granted = std::make_shared<bool>(false);
        // Hop copies its function for every report, so a bool captured by value would start out
        // false each time. The shared one is seen by all copies, and a new one is made for each
        // show.
        ad->Show(Hop(*this, [granted](M& m, Reward) {
            if (*granted) return m.PrintStatus("Rewarded ad reported its reward again; ignored");
            *granted = true;
            // Runs a copy: the callback may itself start a rewarded show, which replaces callBack
            // while the old function is still running.
            if (auto cb = m.callBack) cb();
            m.PrintStatus("Rewarded Ad Shown");
        }));
        return;
    }
    PrintStatus("Rewarded ad is not ready yet.");
    // The primary placement is reloaded for a later attempt even if the secondary SDK serves this
    // one.
    Invoke(slot.requestOp, 5.0);
    // The callback is still intact here because the branch that moves it has returned. With no
    // secondary adapter, or with nothing ready there, it is dropped and no reward follows.
    if (MaxSDKManager* max = Secondary()) max->ShowRewardedAd(std::move(callback));
}

void MediationManager::ShowRewardedAd__SkipLvl(RewardCallback cb) {
    ShowRewarded(1, std::move(cb));
}
void MediationManager::ShowRewardedAd2__2XCoins(RewardCallback cb) {
    ShowRewarded(2, std::move(cb));
}
void MediationManager::ShowRewardedAd3__Coins100(RewardCallback cb) {
    ShowRewarded(3, std::move(cb));
}
void MediationManager::ShowRewardedAd4__ShehperdTutorial(RewardCallback cb) {
    ShowRewarded(4, std::move(cb));
}
void MediationManager::ShowRewardedAd5__TatraDogLevelOne(RewardCallback cb) {
    ShowRewarded(5, std::move(cb));
}
void MediationManager::ShowRewardedAd6__FishLevelOne(RewardCallback cb) {
    ShowRewarded(6, std::move(cb));
}
void MediationManager::ShowRewardedAd7__RunLevelTwo(RewardCallback cb) {
    ShowRewarded(7, std::move(cb));
}
void MediationManager::ShowRewardedAd8__NewBallLevelFour(RewardCallback cb) {
    ShowRewarded(8, std::move(cb));
}
void MediationManager::ShowRewardedAd9__GiveBallLevelFive(RewardCallback cb) {
    ShowRewarded(9, std::move(cb));
}
void MediationManager::ShowRewardedAd10__SwingsLevelSix(RewardCallback cb) {
    ShowRewarded(10, std::move(cb));
}
void MediationManager::ShowRewardedAd11__AmbulanceLevelEight(RewardCallback cb) {
    ShowRewarded(11, std::move(cb));
}
void MediationManager::ShowRewardedAd12__HouseLevelNine(RewardCallback cb) {
    // Passes the placement number, which ShowRewarded turns into index 11.
    ShowRewarded(12, std::move(cb));
}

void MediationManager::RequestAndLoadRewardedAd_SkipLvl() {
    // Reached directly and by name through row 0. The loads at start-up bypass it, so the count
    // covers reloads and explicit requests.
    Note("RequestAndLoadRewardedAd_SkipLvl");
    RequestRewarded(kRewarded[0]);
}
void MediationManager::RequestAndLoadRewardedAd2_2XCoins() {
    Note("RequestAndLoadRewardedAd2_2XCoins");
    RequestRewarded(kRewarded[1]);
}
void MediationManager::RequestAndLoadRewardedAd3_Coins100() {
    Note("RequestAndLoadRewardedAd3_Coins100");
    RequestRewarded(kRewarded[2]);
}
void MediationManager::RequestAndLoadRewardedAd4_ShepherdTutorial() {
    Note("RequestAndLoadRewardedAd4_ShepherdTutorial");
    RequestRewarded(kRewarded[3]);
}
void MediationManager::RequestAndLoadRewardedAd5_TatraDogLevelOne() {
    Note("RequestAndLoadRewardedAd5_TatraDogLevelOne");
    RequestRewarded(kRewarded[4]);
}
void MediationManager::RequestAndLoadRewardedAd6_FishLevelOne() {
    Note("RequestAndLoadRewardedAd6_FishLevelOne");
    RequestRewarded(kRewarded[5]);
}
void MediationManager::RequestAndLoadRewardedAd7_RunLevelTwo() {
    Note("RequestAndLoadRewardedAd7_RunLevelTwo");
    RequestRewarded(kRewarded[6]);
}
void MediationManager::RequestAndLoadRewardedAd8_NewBallLevelFour() {
    Note("RequestAndLoadRewardedAd8_NewBallLevelFour");
    RequestRewarded(kRewarded[7]);
}
void MediationManager::RequestAndLoadRewardedAd9_GiveBallLevelFive() {
    Note("RequestAndLoadRewardedAd9_GiveBallLevelFive");
    RequestRewarded(kRewarded[8]);
}
void MediationManager::RequestAndLoadRewardedAd10_SwingsLevelSix() {
    Note("RequestAndLoadRewardedAd10_SwingsLevelSix");
    RequestRewarded(kRewarded[9]);
}
void MediationManager::RequestAndLoadRewardedAd11_AmbulanceLevelEight() {
    Note("RequestAndLoadRewardedAd11_AmbulanceLevelEight");
    RequestRewarded(kRewarded[10]);
}
void MediationManager::RequestAndLoadRewardedAd12_HouseLevelNine() {
    Note("RequestAndLoadRewardedAd12_HouseLevelNine");
    // The request operations give the table index, one less than the placement number the show
    // operations use.
    RequestRewarded(kRewarded[11]);
}

void MediationManager::ShowRewardedByPriority(int num, RewardCallback callback) {
    // Knows only placements 1 and 2. With another number the callback is dropped without being
    // run.
    if (num == 1)
        ShowRewardedAd__SkipLvl(std::move(callback));
    else if (num == 2)
        ShowRewardedAd2__2XCoins(std::move(callback));
}

// ---- App-open ---------------------------------------------------------------------------------

bool MediationManager::IsAppOpenAdAvailable() const {
    // The ad must exist, be showable and be younger than its limit. The comparison is strict, so
    // at the very moment of expiry it already counts as unavailable.
    return appOpenAd1 && appOpenAd1->CanShowAd() &&
           const_cast<M*>(this)->world().clock().Now() < appOpenExpireTime;
}

void MediationManager::ShowAppOpenAd() {
    Note("ShowAppOpenAd");
    if (!IsAppOpenAdAvailable()) return;
    // Listed before Show for the same reason as in ShowInterstitial: a reload must not destroy it
    // from here on.
    onScreen_.push_back(appOpenAd1);
    appOpenAd1->Show();
}

void MediationManager::RequestAndLoadAppOpenAd() {
    Note("RequestAndLoadAppOpenAd");
    PrintStatus("Requesting App Open ad.");
    DestroyUnlessOnScreen(appOpenAd1);
    sdk().LoadAppOpen(
        appOpen1, ScreenOrientation::LandscapeLeft, AdRequest::Builder().Build(),
        Hop(*this, [](M& m, std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
            if (e)
                return m.PrintStatus("App open ad failed to load with error: " + e->GetMessage());
            if (!ad) return m.PrintStatus("App open ad failed to load.");
            m.PrintStatus("App Open ad loaded. Please background the app and return.");
            m.appOpenAd1 = ad;
            // The lifetime runs from the moment the loaded ad is stored, not from the request, and
            // each new load sets it afresh.
            m.appOpenExpireTime = m.world().clock().Now() + APPOPEN_TIMEOUT;
            const FullScreenAd* raw = ad.get();
            ad->OnAdFullScreenContentOpened += Hop(m, [](M& f) {
                f.PrintStatus("App open ad opened.");
                f.SuppressAppOpenAds();
                // The two banners are just hidden, and after the close RestoreBannerAfterAppOpen
                // picks the one to bring back. The five rectangles below are hidden and requested
                // anew, and the close does not show them again.
                if (f.bannerView) f.bannerView->Hide();
                if (f.bannerView2) f.bannerView2->Hide();
                f.HideNAtiveBannerAd2_levelstart();
                f.HideNAtiveBannerAd_Exit_Reset();
                f.HideNAtiveBannerAd3_Info_Pause();
                f.HideNAtiveBannerAd4_Failed();
                f.HideNAtiveBannerAd5_Success();
            });
            ad->OnAdFullScreenContentClosed += Hop(m, [raw](M& f) {
                f.PrintStatus("App open ad closed.");
                // Must come before RequestAndLoadAppOpenAd, which runs at once here: while the
                // closed ad was still listed, DestroyUnlessOnScreen would pass it over.
                f.LeftScreen(raw);
                f.Invoke("enableAppOpenState", 3.0);
                // Reloads without the 5 s wait of the other full-screen ads, so a new ad can be
                // ready for the next return to the app.
                f.RequestAndLoadAppOpenAd();
                f.RestoreBannerAfterAppOpen();
            });
            ad->OnAdImpressionRecorded +=
                Hop(m, [](M& f) { f.PrintStatus("App open ad recorded an impression."); });
            ad->OnAdClicked += Hop(m, [](M& f) { f.PrintStatus("App open ad recorded a click."); });
            ad->OnAdFullScreenContentFailed += Hop(m, [raw](M& f, AdError err) {
                f.LeftScreen(raw);
                f.ShowBannerAd();
                f.PrintStatus("App open ad failed to show with error: " + err.GetMessage());
            });
            ad->OnAdPaid += Hop(m, [](M& f, AdValue v) {
                f.PrintStatus(PaidLine("App open ad received a paid event.", v));
            });
        }));
}

// Outside gameplay the top banner; in gameplay the gameplay banner once the
// tutorial is done; during the first tutorial none.
void MediationManager::RestoreBannerAfterAppOpen() {
    if (!BannerAd_Show_Hide::gameplaybanner)
        ShowBannerAd();
    else if (BannerAd_Show_Hide::firstbanner)
        ShowBannerAd2gameplay();
}

void MediationManager::DestroyAppOpenAd() {
    Note("DestroyAppOpenAd");
    // The field is not cleared; whether the ad may still be shown stays a question for
    // IsAppOpenAdAvailable.
    DestroyUnlessOnScreen(appOpenAd1);
}

void MediationManager::OnAppPause(bool paused) {
    // showAppOpenAd reads opposite to its name: true means app-open ads are held back. Only a
    // return to the app starts the sequence, and not while another full-screen ad holds it off.
    if (!paused && !showAppOpenAd) StartSequence(ShowAppOpenAfterResume());
}

// Real time: game time may be stopped while the app was away.
Sequence MediationManager::ShowAppOpenAfterResume() {
    co_await WaitRealSeconds(1.0);
    // Tested a second time because a full-screen ad may have opened during the one-second wait.
    if (!showAppOpenAd) ShowAppOpenAd();
}

void MediationManager::enableAppOpenState() {
    // Invoke and CancelInvoke reach this method by its name as a string, so the spelling must be
    // the same in all those places.
    showAppOpenAd = false;
}

// A full-screen ad opening over the 3 s after another one closed keeps the
// suppression until its own close: the earlier ad's delayed call must not
// lift it while this one is up.
void MediationManager::SuppressAppOpenAds() {
    showAppOpenAd = true;
    // Say one ad closes at 0 s, which schedules the release for 3 s, and another opens at 2 s.
    // Without this cancel the suppression would end at 3 s with the second ad still up.
    CancelInvoke("enableAppOpenState");
}

// The ad the player is looking at is never destroyed under them: a reload
// that comes while it is up (a show attempt's delayed reload) loads beside it.
template <class Ad>
void MediationManager::DestroyUnlessOnScreen(std::shared_ptr<Ad>& ad) {
    if (!ad) return;
    // On a match the ad is left alone. The caller's next load may overwrite the field, but the
    // entry in onScreen_ still owns the ad and keeps it alive until LeftScreen removes it.
    for (auto& shown : onScreen_)
        if (shown == ad) return;
    ad->Destroy();
}

// Its close or failed show was heard.
void MediationManager::LeftScreen(const FullScreenAd* ad) {
    // Compares addresses and never reads through the pointer. An ad that is not listed changes
    // nothing, so a second report for the same ad does no harm.
    std::erase_if(onScreen_, [ad](const auto& shown) { return shown.get() == ad; });
}
void MediationManager::EnableAppOpenStateAfterDelay() {
    // Lets MaxSDKManager and AppOpenManager apply the same 3 s wait after their own full-screen
    // ads; their partner call is SuppressAppOpenAds.
    Invoke("enableAppOpenState", 3.0);
}

// ---- Misc ---------------------------------------------------------------------------------------

void MediationManager::userEarnRewd() {
    // Runs the callback stored by the latest primary rewarded show, and does nothing if there has
    // been none. The copy lets that callback start a new show.
    if (auto cb = callBack) cb();
}
void MediationManager::PrintStatus(std::string text) {
    world().console().Log(text);
}

void MediationManager::Describe(TypeBuilder<MediationManager>& t) {
    using NoArg = void (M::*)();
    using IntArg = void (M::*)(int);
    // The names must match the requestOp strings in the interstitial and rewarded tables and the
    // strings given to Invoke. The NoArg and IntArg casts choose which overload of a show
    // operation is registered, since the versions used elsewhere here also take a callback.
    t.Field("showAppOpenAd", &M::showAppOpenAd)
        .Field("bannerId1startgame", &M::bannerId1startgame)
        .Field("rewId3Coins100_Shop", &M::rewId3Coins100_Shop)
        .Field("appOpen1", &M::appOpen1)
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
