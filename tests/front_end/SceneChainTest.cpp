// The front end walked on the shipped scenes: boot bar, menu, modes, loading,
// and the way back through "Firstloading".
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/Ads.h"
#include "ads/MediationManager.h"
#include "front_end/FrontEnd.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "level/GUIManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Walks the front end through its shipped scenes by clicking real buttons and stepping game time,
// then checks the scene reached, the stored keys, and the sounds, events and ad requests counted
// on the way. Most tests start by booting through "Firstloading", which brings the sound and ad
// managers that live on across later loads. Clicks need one step before the new scene is in,
// whereas the way from "Loading" to "MainScene" depends on a worker thread and is waited for by
// wall clock.
class SceneChain : public ::testing::Test,
                   protected test::ShippedScenes,
                   protected test::TestWorld {
  protected:
    // The library belongs to a base listed before the world, so it is still alive when the world
    // is torn down.
    SceneChain() { world.SetScenes(&lib); }

    const std::string& scene() const { return world.sceneName(); }
    // Joins the captured console lines, so that a failed load explains itself in the assertion
    // message.
    std::string Logged() const {
        std::string all;
        for (auto& l : console.Captured()) all += l.text + "\n";
        return all;
    }
    // A first gameplay visit plays the tutorial, which shows no Home button.
    void GoHome() {
        ASSERT_NE(GUIManager::instance.get(), nullptr);
        GUIManager::instance->Home();
        Step();
    }
    // Clicks the button directly, without asking whether something covers it. The step afterwards
    // lets a scene load requested by the click take place, so callers can check scene() at once.
    void Tap(std::string_view path) {
        ASSERT_TRUE(Get<Button>(path).Click()) << path;
        Step();
    }
    // Steps until `name` is the scene, at most `seconds` of game time.
    bool StepUntil(std::string_view name, double seconds) {
        // The time limit is turned into a number of steps. Rounding keeps a quotient that lands
        // just under a whole number from losing its last step.
        for (long i = 0; scene() != name && i < std::lround(seconds / kFrame); ++i) Step();
        return scene() == name;
    }
    // The asynchronous loader stages on a worker thread, so how many frames it
    // takes depends on the machine: step (yielding to the worker) until the
    // scene is in, with a generous wall-clock cap instead of a frame count.
    bool StepUntilStaged(std::string_view name) {
        // The steady clock is not moved by changes to the system time, so the cap holds as a true
        // duration.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (scene() != name && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::yield();
        }
        return scene() == name;
    }
    void BootToMenu() {
        ASSERT_TRUE(world.LoadSceneNow("Firstloading")) << Logged();
        // The boot bar needs about 4.75 s of game time, so the limit of 5 leaves a small margin.
        ASSERT_TRUE(StepUntil("MainMenu", 5.0));
    }
    void MenuToModes() {
        Tap("Canvas/Play");
        ASSERT_EQ(scene(), "DogSelection");
        Tap("Canvas/Play");
        ASSERT_EQ(scene(), "ModeSelection");
    }
    int Events(std::string_view name) { return world.System<AnalyticsService>().Count(name); }
    int Plays(std::string_view clip) { return world.System<AudioSystem>().PlayCount(clip); }
    // Goes through the ad manager's Instance, so a test may call this only once the boot scene has
    // brought that manager in.
    int Asked(std::string_view op) { return MediationManager::Instance->RequestCount(op); }
};

TEST_F(SceneChain, BootBarLoadsTheMenuAfterFourPointSevenFiveGameSeconds) {
    ASSERT_TRUE(world.LoadSceneNow("Firstloading")) << Logged();
    double switchedAt = -1;
    float lastFill = 0;
    // The 400 steps are a cap well above the number that 4.75 s takes, so a bar that never
    // finishes ends in the assertion below and not in an endless loop.
    for (int i = 0; i < 400 && switchedAt < 0; ++i) {
        // The fill is read before the step because the filler no longer exists once the menu has
        // replaced the boot scene.
        lastFill = Get<Image>("Canvas/Filler").fillAmount();
        Step();
        if (scene() == "MainMenu") switchedAt = world.time().time();
    }
    ASSERT_GT(switchedAt, 0) << "never left the boot screen";
    EXPECT_GE(switchedAt, 4.7);
    EXPECT_LE(switchedAt, 4.75 + 2 * kFrame);
    EXPECT_LT(lastFill, 1.0f) << "the bar is never full before the switch";
}

TEST_F(SceneChain, BootBarIsHeldByTimeScaleZero) {
    ASSERT_TRUE(world.LoadSceneNow("Firstloading")) << Logged();
    world.time().SetTimeScale(0);
    // Ten seconds is more than twice the normal boot time, so a bar that ignored the time scale
    // would have reached the menu.
    StepSeconds(10);
    EXPECT_EQ(scene(), "Firstloading");
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/Filler").fillAmount(), 0.0f);
}

TEST_F(SceneChain, PlayLoadsDogSelectionLogsTheEventAndPlaysTheSceneChange) {
    BootToMenu();
    Tap("Canvas/Play");
    EXPECT_EQ(scene(), "DogSelection");
    EXPECT_EQ(Events("MainMenu_Play"), 1);
    EXPECT_EQ(Plays("scene_change"), 1);
}

// One mode button with the scene it leads to and the values the two mode keys and the current
// level must hold afterwards.
struct ModeCase {
    const char* button;
    const char* nextScene;
    int freeRoam, race, currentLevel;
};

TEST_F(SceneChain, ModeButtonsWriteBothModeKeysAndLoadTheirScene) {
    const ModeCase cases[] = {
        {"Canvas/Career", "LevelSelection", 0, 0,
         5},  // the current level is left for the level screen
        {"Canvas/FreeRoam", "Loading", 1, 0, 5},
        {"Canvas/Race", "Loading", 0, 1, 12},
    };
    BootToMenu();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.button);
        // A stale value of the other mode must not survive.
        store.SetInt(keys::FreeRoamMode, 3);
        store.SetInt(keys::RaceMode, 2);
        // Level 5 is a marker: Career and FreeRoam must leave it alone, while Race replaces it
        // with 12.
        GameData::SetCurrentLevel(store, 5);
        ASSERT_TRUE(world.LoadSceneNow("ModeSelection"));
        // Play counts keep growing through the loop, so each pass compares with the count taken
        // just before its own click.
        int clicks = Plays("button_click");
        Tap(c.button);
        EXPECT_EQ(scene(), c.nextScene);
        EXPECT_EQ(store.GetInt(keys::FreeRoamMode), c.freeRoam);
        EXPECT_EQ(store.GetInt(keys::RaceMode), c.race);
        EXPECT_EQ(GameData::GetCurrentLevel(store), c.currentLevel);
        EXPECT_EQ(Plays("button_click"), clicks + 1);
    }
}

TEST_F(SceneChain, RaceAlwaysStartsAtLevelTwelveEvenAfterACareerLevel) {
    BootToMenu();
    MenuToModes();
    Tap("Canvas/Career");
    // The tiles are hidden while the intro runs, so the level is chosen only after it has had time
    // to finish.
    StepSeconds(2);
    Tap("Canvas/Scroll/Content/Level1");
    EXPECT_EQ(GameData::GetCurrentLevel(store), 0);
    ASSERT_TRUE(StepUntilStaged("MainScene")) << scene() << "\n" << Logged();
    GoHome();
    ASSERT_TRUE(StepUntil("MainMenu", 5));
    MenuToModes();
    Tap("Canvas/Race");
    // The career visit left level 0 in the store, so finding 12 shows that Race overwrote it.
    EXPECT_EQ(GameData::GetCurrentLevel(store), 12);
}

TEST_F(SceneChain, WholeChainFromBootToGameplayAndHomeAgain) {
    BootToMenu();
    MenuToModes();
    Tap("Canvas/Back");
    EXPECT_EQ(scene(), "DogSelection");
    Tap("Canvas/Play");
    Tap("Canvas/FreeRoam");
    ASSERT_EQ(scene(), "Loading");
    // The loader stages on a worker thread; game time runs on meanwhile.
    ASSERT_TRUE(StepUntilStaged("MainScene")) << scene() << "\n" << Logged();
    GoHome();
    EXPECT_EQ(scene(), "Firstloading");
    EXPECT_TRUE(StepUntil("MainMenu", 5));
}

TEST_F(SceneChain, PersistentManagersSurviveEveryLoadAndCopiesRemoveThemselves) {
    BootToMenu();
    // The addresses are kept for comparison only: after the second boot, the same two objects must
    // still be the registered instances.
    SoundManager* sound = SoundManager::instance.get();
    MediationManager* ads = MediationManager::Instance.get();
    ASSERT_TRUE(sound && ads);
    MenuToModes();
    Tap("Canvas/Race");
    ASSERT_TRUE(StepUntilStaged("MainScene")) << scene() << "\n" << Logged();
    GoHome();  // "Firstloading" again brings a second copy of each
    Step();
    EXPECT_EQ(SoundManager::instance.get(), sound);
    EXPECT_EQ(MediationManager::Instance.get(), ads);
    EXPECT_EQ(world.FindComponents<SoundManager>(true).size(), 1u);
    EXPECT_EQ(world.FindComponents<MediationManager>(true).size(), 1u);
    // The copy's music never started over the real one.
    EXPECT_EQ(Plays("menu_music"), 1);
}

TEST_F(SceneChain, MusicSwitchSurvivesATripAndTheMenuShowsTheMutedFaceAgain) {
    BootToMenu();
    Tap("Canvas/MusicOn");
    EXPECT_TRUE(SoundManager::instance->musicMuted());
    EXPECT_TRUE(Obj("Canvas/MusicOff").activeSelf());
    EXPECT_FALSE(Obj("Canvas/MusicOn").activeSelf());
    MenuToModes();
    Tap("Canvas/FreeRoam");
    ASSERT_TRUE(StepUntilStaged("MainScene")) << scene() << "\n" << Logged();
    // The level's own ambience follows the switch, at the playing level.
    EXPECT_TRUE(Get<AudioSource>("Ambience").mute());
    EXPECT_FLOAT_EQ(Get<AudioSource>("Ambience").volume(), SoundManager::kMusicVolume);
    GoHome();
    ASSERT_TRUE(StepUntil("MainMenu", 5));
    EXPECT_TRUE(SoundManager::instance->musicMuted());
    // The menu was loaded afresh, so the muted face must come from the surviving sound manager and
    // not from how the scene was left.
    EXPECT_TRUE(Obj("Canvas/MusicOff").activeSelf());
    EXPECT_FALSE(Obj("Canvas/MusicOn").activeSelf());
    Tap("Canvas/MusicOff");
    EXPECT_FALSE(SoundManager::instance->musicMuted());
    EXPECT_TRUE(Obj("Canvas/MusicOn").activeSelf());
    EXPECT_FALSE(Obj("Canvas/MusicOff").activeSelf());
}

TEST_F(SceneChain, ExitAndResetPopUpsOpenAndCloseWithoutTouchingTheStore) {
    BootToMenu();
    store.SetInt(keys::TotalScore, 400);
    store.SetInt(keys::SavedLevel, 3);
    const auto before = store.List();
    const struct {
        const char* open;
        const char* panel;
    } popups[] = {{"Canvas/Exit", "Canvas/ExitPopUp"}, {"Canvas/Reset", "Canvas/ResetPopUp"}};
    for (auto& p : popups) {
        SCOPED_TRACE(p.open);
        // Both pop-ups share the same ad requests and sound, so the counts are taken before each
        // round and only the difference is checked.
        int shows = Asked("ShowNAtiveBannerAd_Exit_Reset");
        int hides = Asked("HideNAtiveBannerAd_Exit_Reset");
        int popSounds = Plays("popup");
        Tap(p.open);
        EXPECT_TRUE(Obj(p.panel).activeSelf());
        EXPECT_EQ(Asked("ShowNAtiveBannerAd_Exit_Reset"), shows + 1);
        EXPECT_EQ(Plays("popup"), popSounds + 1);
        Tap(std::string(p.panel) + "/No");
        EXPECT_FALSE(Obj(p.panel).activeSelf());
        EXPECT_EQ(Asked("HideNAtiveBannerAd_Exit_Reset"), hides + 1);
    }
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(world.System<Application>().quitRequested());
    auto after = store.List();
    // The sizes must match before the loop runs, because it indexes both lists by position and
    // would otherwise read past the shorter one.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
}

TEST_F(SceneChain, ConfirmedResetDeletesEveryKeyAndRebootsThroughFirstloading) {
    BootToMenu();
    store.SetInt(keys::TotalScore, 400);
    store.SetInt(keys::DogTwo, 1);
    store.SetString(keys::Firstdate, "2026-01-02 10:00:00");
    store.SetFloat(keys::PlayerX, 1.5f);
    Tap("Canvas/Reset");
    Tap("Canvas/ResetPopUp/Yes");
    // Checked after the step that brought "Firstloading" in, so arriving there must not have
    // written any key back.
    EXPECT_TRUE(store.List().empty());
    EXPECT_EQ(scene(), "Firstloading");
    EXPECT_EQ(Asked("HideNAtiveBannerAd_Exit_Reset"), 1);
    EXPECT_EQ(Plays("scene_change"), 1);
    EXPECT_EQ(store.GetInt(keys::TotalScore), 0);
    EXPECT_TRUE(StepUntil("MainMenu", 5));
}

TEST_F(SceneChain, ExitYesQuitsTheApplication) {
    BootToMenu();
    Tap("Canvas/Exit");
    // Opening the pop-up must not quit by itself; only the Yes button may.
    EXPECT_FALSE(world.System<Application>().quitRequested());
    Tap("Canvas/ExitPopUp/Yes");
    EXPECT_TRUE(world.System<Application>().quitRequested());
}

TEST_F(SceneChain, MenuStartedWithoutTheBootSceneStillWorks) {
    // No sound manager and no ad front: every optional call is skipped.
    ASSERT_TRUE(world.LoadSceneNow("MainMenu")) << Logged();
    Step();
    Tap("Canvas/MusicOn");
    EXPECT_TRUE(Obj("Canvas/MusicOff").activeSelf());
    Tap("Canvas/Exit");
    Tap("Canvas/ExitPopUp/No");
    Tap("Canvas/Play");
    EXPECT_EQ(scene(), "DogSelection");
    // A call on an absent manager must be skipped outright, not attempted and then reported on the
    // console as an exception.
    EXPECT_EQ(console.Count("threw"), 0);
}

}  // namespace
}  // namespace dog
