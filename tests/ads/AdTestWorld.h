#pragma once
// The ad layer under test: the front, the second SDK's adapter and its app-open
// manager on both simulated SDKs, with every ad unit configured. A case sets
// the network and the platform up first, then steps the world until both SDKs
// have started and answered their first loads.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Ads.h"
#include "ads/BannerAd_Show_Hide.h"
#include "ads/MaxSDKManager.h"
#include "ads/MediationManager.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/AdsConfig.h"
#include "platform/engine/Application.h"
#include "support/TestWorld.h"

namespace dog::test {

using M = MediationManager;

inline const char* kPrimaryUnits[] = {"bannerId1startgame",
                                      "bannerId2gameplay",
                                      "MRecBannerId_ExitBtn_ResetBtn_MainMenu",
                                      "nativeBannerId2_levelStart",
                                      "nativeBannerId3_Info_Pause",
                                      "nativeBannerId4_Success",
                                      "nativeBannerId5_Failed",
                                      "interstitialId1_startOkBtn",
                                      "interstitialId2_nextLvlBtn",
                                      "rewdId_skipLvl",
                                      "rewdId2_2x",
                                      "rewId3Coins100_Shop",
                                      "rewId4ShehpherdDog_Tutorial",
                                      "rewId5TatraSheepDog_LevelOnePlaced",
                                      "rewId6FishLevelOne",
                                      "rewId7RunLevelTwo",
                                      "rewId8NewBallLevelFourth",
                                      "rewId9GiveBallLevelFifth",
                                      "rewId10SwingsLevelSixth",
                                      "rewId11AmbulanceLevelEight",
                                      "rewId12HouseLevelnine",
                                      "appOpen1"};
inline const char* kSecondaryUnits[] = {"InterstitialAdUnitId", "RewardedAdUnitId",
                                        "BannerAdUnitId", "MRecAdUnitId", "AppOpenAdUnitId"};

// Every unit of both networks; loads answer after `latency` s and a video pays
// after `rewardedSeconds` of watching.
inline std::string ConfigText(double latency = 0.5, double rewardedSeconds = 15) {
    nlohmann::json j;
    j["primary"]["appId"] = "app";
    j["secondary"]["sdkKey"] = "key";
    j["secondary"]["network"] = "TestNet";
    for (const char* u : kPrimaryUnits) j["primary"]["adUnits"][u] = std::string("p/") + u;
    for (const char* u : kSecondaryUnits) j["secondary"]["adUnits"][u] = std::string("s/") + u;
    j["simulation"]["latency"] = latency;
    j["simulation"]["rewardedSeconds"] = rewardedSeconds;
    return j.dump();
}

inline constexpr const char* kScene = R"({"objects": [
    {"id": "Ads", "components": [{"type": "MediationManager"}]},
    {"id": "Max", "components": [{"type": "MaxSDKManager"}]},
    {"id": "AppOpen", "components": [{"type": "AppOpenManager"}]}]})";

// The world before the scene: the network and the platform as a case wants them.
struct Setup {
    const char* failLoad = nullptr;  // scope whose loads fail from the start
    NetReach net = NetReach::Wifi;
    double latency = 0.5;
    bool adsOnly = false;  // register the ads types alone (a cheaper world)
};

class Adapters : public test::TestWorld {
  public:
    explicit Adapters(Setup setup = {})
        : TestWorld(setup.adsOnly ? std::function<void(TypeRegistry&)>(RegisterAds)
                                  : std::function<void(TypeRegistry&)>()) {
        for (bool* flag :
             {&M::fish, &M::Run, &M::NewBall, &M::GiveBall, &M::Swings, &M::Ambulance, &M::Houses,
              &BannerAd_Show_Hide::gameplaybanner, &BannerAd_Show_Hide::firstbanner})
            *flag = false;
        world.System<AdsConfig>().LoadText(ConfigText(), "ads.json");
        stage().SetLatency(setup.latency);
        if (setup.failLoad) stage().SetFill(AdScope::Parse(setup.failLoad), AdFill::Fail);
        world.System<Application>().SetReachability(setup.net);
        Load(kScene);
        StepSeconds(1.5);  // both SDKs initialised, the first loads answered
    }
    AdStage& stage() { return world.System<AdStage>(); }
    M& front() { return Get<M>("Ads"); }
    MaxSDKManager& max() { return Get<MaxSDKManager>("Max"); }
    bool Showing(const char* scope) { return stage().Showing(AdScope::Parse(scope)); }
    RewardCallback Grant() {
        return [this] { ++granted; };
    }
    // Every captured line since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& l : console.Captured()) out.push_back(l.text);
        console.ClearCapture();
        return out;
    }

    int granted = 0;
    int mark = 0;  // a count a step keeps for the checks after
};

}  // namespace dog::test
