/*
 * Runs the on-screen side of a level, from the start confirmation through pause, instruction and
 * failure to the success panels and the buttons that lead out. Handlers hold no mode of their own:
 * they read it from the settings store at each call, and races swap RaceModeCanvas where other
 * modes switch the controls and minimap. Handlers work in pairs around the world's time scale, so
 * what PauseGame stops ResumeGame must restart. Success is a timed chain, ShowSuccess to
 * ShowStarPanel to ShowSuccessPanel. Exit handlers that change progress write it to the store
 * before loading, because the next scene learns its mode and level from there.
 */
#include "level/GUIManager.h"

#include "ads/MediationManager.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "level/GameManager.h"
#include "level/LevelLinks.h"
#include "level/Modes.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

namespace {

// Scene references may be left empty, so a missing object is skipped silently and the remaining
// steps of a handler still run.
void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}

// Switches the canvas component alone; the object that carries it keeps its active state.
void EnableCanvas(const Ref<Canvas>& c, bool on) {
    if (Canvas* p = c.get()) p->SetEnabled(on);
}

// This lookup and the two below are repeated at each use and may give null, so callers test the
// result before using it.
SoundManager* Sound() {
    return SoundManager::instance.get();
}
MediationManager* Ads() {
    return MediationManager::Instance.get();
}
GameManager* Level() {
    return GameManager::instance.get();
}

void Click() {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
}
void PopUp() {
    if (SoundManager* s = Sound()) s->PlayPopUpSound();
}
void SceneChange() {
    if (SoundManager* s = Sound()) s->PlaySceneChangeSound();
}
// The argument goes straight to BGSoundVolume: ShowSuccess passes 0, StartOk and several exit
// buttons pass 1.
void Music(int i) {
    if (SoundManager* s = Sound()) s->BGSoundVolume(i);
}

}  // namespace

void GUIManager::OnCreate() {
    instance = this;
}

// Clears the shared reference only while it still points here. If a newer manager has already
// registered itself, an unconditional reset would drop that one.
void GUIManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GUIManager::OnFirstRun() {
    hideGUI();
}

// ---- Called from code ----

void GUIManager::hideGUI() {
    SetActive(EnemyCanvas, false);
    EnableCanvas(Controls, false);
    EnableCanvas(Minimap, false);
}

// Not an exact reverse of hideGUI, which also deactivates EnemyCanvas. Race branches avoid this
// call, since it would bring the controls up beside the race HUD.
void GUIManager::ShowGUI() {
    EnableCanvas(Controls, true);
    EnableCanvas(Minimap, true);
}

// Undoes the traffic part of StartOk; within this class only StartOk's last branch turns it on
// again.
void GUIManager::OffTraffic() {
    SetActive(TrafficController, false);
    for (auto& p : TrafficPoints) SetActive(p, false);
}

// First step of the success chain: the congratulation shows for 3 s, then the stars for 6 s, so
// the success panel arrives 9 s after this call.
void GUIManager::ShowSuccess() {
    SettingsStore& store = world().store();
    if (store.GetInt(keys::RaceMode) == 3) SetActive(NextButton, false);  // no further race
    Music(0);
    PopUp();
    if (GameManager* gm = Level()) gm->DisableLevelOnSuccess();
    SetActive(Congratulationpanel, true);
    Invoke("ShowStarPanel", kCongratulationSeconds);
    world().System<AnalyticsService>().LogEvent(
        fmt::format("Level_Success :{}", GameData::GetCurrentLevel(store)));
    // Granted now rather than with the success panel, so the 200 coins do not depend on the timed
    // steps that follow.
    GameData::GrantCoins(store, kSuccessCoins);
}

void GUIManager::ShowStarPanel() {
    SetActive(Congratulationpanel, false);
    SetActive(Starpanell, true);
    Invoke("ShowSuccessPanel", kStarSeconds);
}

// Last step of the chain; nothing further is scheduled, and the player goes on through the panel's
// buttons.
void GUIManager::ShowSuccessPanel() {
    if (MediationManager* ads = Ads()) ads->ShowNAtiveBannerAd4_Success();
    SetActive(Starpanell, false);
    SetActive(SuccessPanel, true);
}

// ---- Level start and in-level panels ----

void GUIManager::ShowLevelStartInstruction() {
    SetActive(LevelStartInstruction, true);
    Click();
    PopUp();
}

// Closes the start instruction and hands over control: ads first, then the opening cutscene and
// choice objects are put away, then the HUD for the current mode comes up.
void GUIManager::StartOk() {
    SettingsStore& store = world().store();
    if (MediationManager* ads = Ads()) {
        ads->HideNAtiveBannerAd2_levelstart();
        ads->ShowInterstitialAd1__StartOkBtn();
    }
    SetActive(LevelStartInstruction, false);
    if (GameManager* gm = Level()) {
        gm->DisableCutScene();
        gm->DisableChoiceObjects();
    }
    if (modes::Race(store)) {
        // The race has its own HUD; the controls stay hidden.
        Click();
        Music(1);
        SetActive(RaceModeCanvas, true);
    } else if (modes::FreeRoam(store)) {
        // Must run before the minimap is hidden below, because it enables both canvases and would
        // otherwise switch the minimap back on.
        ShowGUI();
        Click();
        Music(1);
        // Free roam plays without the minimap.
        if (Minimap)
            Minimap->SetEnabled(false);
        else
            world().console().Logf("GUIManager on '{}': free roam needs a Minimap to hide",
                                   object().Path());
    } else {
        // Career levels land here, and so does FreeRoamMode 3 outside a race, since
        // modes::FreeRoam accepts only 1 and 2. A level entered from the town therefore gets the
        // minimap and traffic too.
        ShowGUI();
        Click();
        SetActive(TrafficController, true);
        Music(1);
        for (auto& p : TrafficPoints) SetActive(p, true);
    }
}

// In a race only the race HUD is hidden, as the controls were never shown, and the running sound
// is stopped explicitly; ResumeGame has to mirror both.
void GUIManager::PauseGame() {
    if (MediationManager* ads = Ads()) ads->ShowNAtiveBannerAd3_Info_Pause();
    if (modes::Race(world().store())) {
        SetActive(RaceModeCanvas, false);
        world().time().SetTimeScale(0);
        SetActive(Pause, true);
        Click();
        PopUp();
        if (AudioSource* run = dogrunsound.get()) run->Stop();
    } else {
        world().time().SetTimeScale(0);
        SetActive(Pause, true);
        Click();
        PopUp();
        hideGUI();
    }
}

void GUIManager::ResumeGame() {
    if (modes::Race(world().store())) {
        // Clears the start label as well, so one that was showing when the race was paused does
        // not linger after it.
        SetActive(Go, false);
        SetActive(RaceModeCanvas, true);
        SetActive(Pause, false);
        Click();
        world().time().SetTimeScale(1);
        if (AudioSource* run = dogrunsound.get()) run->Play();
    } else {
        SetActive(Pause, false);
        Click();
        world().time().SetTimeScale(1);
        ShowGUI();
    }
}

// The mode is read once and kept in a local, so the sound, the HUD and the time scale all follow
// the same answer.
void GUIManager::ShowInLevelInstruction() {
    if (MediationManager* ads = Ads()) ads->ShowNAtiveBannerAd3_Info_Pause();
    GameManager* gm = Level();
    // Without a GameManager the text is empty, which also blanks whatever the label showed before.
    std::string text = gm ? gm->GetInstruction() : std::string();
    bool race = modes::Race(world().store());
    if (race) {
        if (AudioSource* run = dogrunsound.get()) run->Stop();
        SetActive(RaceModeCanvas, false);
    } else {
        hideGUI();
    }
    SetActive(InLevelInstruction, true);
    if (Text* label = InlevelInstructionText.get()) label->SetText(text);
    Click();
    PopUp();
    // Outside a race the game goes on while the instruction is read.
    if (race) world().time().SetTimeScale(0);
}

void GUIManager::HideInLevelInstruction() {
    if (MediationManager* ads = Ads()) ads->HideNAtiveBannerAd3_Info_Pause();
    // Set in both modes, although only a race was stopped by the instruction; elsewhere the scale
    // is normally 1 already.
    world().time().SetTimeScale(1);
    if (modes::Race(world().store())) {
        SetActive(Go, false);
        SetActive(InLevelInstruction, false);
        Click();
        SetActive(RaceModeCanvas, true);
        if (AudioSource* run = dogrunsound.get()) run->Play();
    } else {
        SetActive(InLevelInstruction, false);
        Click();
        ShowGUI();
    }
}

// Stops time and leaves it stopped. The way on is through an exit button such as RestartPause or
// Home, which sets the scale back to 1.
void GUIManager::LevelFailed() {
    if (MediationManager* ads = Ads()) ads->ShowNAtiveBannerAd4_Failed();
    world().System<AnalyticsService>().LogEvent(
        fmt::format("Level_Failed = {}", GameData::GetCurrentLevel(world().store())));
    PopUp();
    SetActive(FailedPanel, true);
    hideGUI();
    world().time().SetTimeScale(0);
}

// ---- Leaving the level ----

void GUIManager::LeaveTo(const char* scene) {
    Click();
    SceneChange();
    world().LoadScene(scene);
}

// Reloads the same scene without touching the mode or level keys, so the same level starts again.
void GUIManager::RestartPause() {
    world().time().SetTimeScale(1);
    LeaveTo("MainScene");
}

void GUIManager::RestartSuccess() {
    if (MediationManager* ads = Ads()) ads->HideNAtiveBannerAd5_Success();
    LeaveTo("MainScene");
    Music(1);
    world().time().SetTimeScale(1);
}

void GUIManager::Home() {
    LeaveTo("Firstloading");
    Music(1);
    world().time().SetTimeScale(1);
}

// Leaves the stored level as it is; NextLevelSuccess is the variant that advances it.
void GUIManager::NextLevel() {
    Click();
    SceneChange();
    if (MediationManager* ads = Ads()) ads->ShowInterstitialAd2__NextLvlBtn();
    world().LoadScene("LevelSelection");
    Music(1);
}

// Replaying an unlocked level moves the current level on without unlocking;
// finishing the newest unlocks exactly one more.
void GUIManager::AdvanceCareer() {
    SettingsStore& store = world().store();
    const int saved = store.GetInt(keys::SavedLevel);
    const int next = GameData::GetCurrentLevel(store) + 1;
    SettingsStore::Batch batch;
    batch.Int(keys::CurrentLevel, next);
    if (saved < next) batch.Int(keys::SavedLevel, saved + 1);
    store.Write(batch);
}

void GUIManager::HomeSuccess() {
    if (MediationManager* ads = Ads()) ads->HideNAtiveBannerAd5_Success();
    // Free roam, races and levels entered from the town (FreeRoamMode 3) are not career, so going
    // home from them leaves the progress keys alone.
    if (modes::Career(world().store())) AdvanceCareer();
    LeaveTo("Firstloading");
    Music(1);
    world().time().SetTimeScale(1);
}

// Makes no mode check of its own, unlike HomeSuccess. The keys must be written before the load, as
// the level selection follows it.
void GUIManager::NextLevelSuccess() {
    AdvanceCareer();
    LeaveTo("LevelSelection");
    Music(1);
}

// Moves to the next stage by rewriting a mode key and reloading. FreeRoamMode 1 or 3 becomes 2,
// which LevelId maps to level 11; otherwise RaceMode 1 becomes 2, which outside free roam turns
// level 12 into 13. With other values nothing happens.
void GUIManager::NxtbtnsuccessFreeRoam() {
    SettingsStore& store = world().store();
    int freeRoam = store.GetInt(keys::FreeRoamMode);
    if (freeRoam == 1 || freeRoam == 3) {
        store.SetInt(keys::FreeRoamMode, 2);
        world().LoadScene("MainScene");
    } else if (store.GetInt(keys::RaceMode) == 1) {
        store.SetInt(keys::RaceMode, 2);
        world().LoadScene("MainScene");
    }
}

// ---- Rewarded videos ----

void GUIManager::Play2XCoins() {
    MediationManager* ads = Ads();
    if (!ads) return;
    ads->HideNAtiveBannerAd5_Success();
    // The callback holds a checked reference instead of a bare pointer, because the video may end
    // after this manager is gone; the reward step is then skipped.
    Ref<GUIManager> self(this);
    ads->ShowRewardedAd2__2XCoins([self] {
        if (GUIManager* gui = self.get()) gui->ShowCongrats();
    });
}

// The panel is required: with congratsPanel2x empty no coins are granted. Otherwise another 200
// join those from ShowSuccess, 400 in total for the level.
void GUIManager::ShowCongrats() {
    SceneObject* panel = congratsPanel2x.get();
    if (!panel) return;
    panel->SetActive(true);
    GameData::GrantCoins(world().store(), kSuccessCoins);
}

void GUIManager::WatchVideoForGerman() {
    MediationManager* ads = Ads();
    if (!ads) return;
    Ref<GUIManager> self(this);
    ads->ShowRewardedAd4__ShehperdTutorial([self] {
        if (GUIManager* gui = self.get()) gui->reward();
    });
}

// Reached only through the callback in WatchVideoForGerman. Both keys are written together before
// the load, so the reloaded scene finds the tutorial done and dog 1 selected.
void GUIManager::reward() {
    Click();
    SceneChange();
    // the next visit plays the offered dog, with the tutorial done
    world().store().Write(
        SettingsStore::Batch().Int(keys::Tutorial, 1).Int(keys::PlayerSelected, 1));
    world().LoadScene("MainScene");
}

// Ends the tutorial without a video; unlike reward, it leaves PlayerSelected unchanged.
void GUIManager::TutorialComplete() {
    Click();
    SceneChange();
    links::AllowGameplayBanner();
    world().store().SetInt(keys::Tutorial, 1);
    world().LoadScene("MainScene");
    world().System<AnalyticsService>().LogEvent("Tutorial_Completed");
}

// Scene content refers to these members by the quoted names, so a rename here must be matched
// there. ShowStarPanel and ShowSuccessPanel are also the strings given to Invoke. ShowCongrats and
// reward are left out, as they are called directly from the ad callbacks.
void GUIManager::Describe(TypeBuilder<GUIManager>& t) {
    using G = GUIManager;
    t.Field("LevelStartInstruction", &G::LevelStartInstruction)
        .Field("InLevelInstruction", &G::InLevelInstruction)
        .Field("Pause", &G::Pause)
        .Field("InlevelInstructionText", &G::InlevelInstructionText)
        .Field("SuccessPanel", &G::SuccessPanel)
        .Field("FailedPanel", &G::FailedPanel)
        .Field("Congratulationpanel", &G::Congratulationpanel)
        .Field("Starpanell", &G::Starpanell)
        .Field("Controls", &G::Controls)
        .Field("Minimap", &G::Minimap)
        .Field("TrafficController", &G::TrafficController)
        .Field("TrafficPoints", &G::TrafficPoints)
        .Field("EnemyCanvas", &G::EnemyCanvas)
        .Field("playlevelsyes", &G::playlevelsyes)
        .Field("Players", &G::Players)
        .Field("RaceModeCanvas", &G::RaceModeCanvas)
        .Field("NextButton", &G::NextButton)
        .Field("dogrunsound", &G::dogrunsound)
        .Field("Go", &G::Go)
        .Field("congratsPanel2x", &G::congratsPanel2x)
        .Op("hideGUI", &G::hideGUI)
        .Op("ShowGUI", &G::ShowGUI)
        .Op("OffTraffic", &G::OffTraffic)
        .Op("ShowSuccess", &G::ShowSuccess)
        .Op("ShowLevelStartInstruction", &G::ShowLevelStartInstruction)
        .Op("StartOk", &G::StartOk)
        .Op("PauseGame", &G::PauseGame)
        .Op("ResumeGame", &G::ResumeGame)
        .Op("ShowInLevelInstruction", &G::ShowInLevelInstruction)
        .Op("HideInLevelInstruction", &G::HideInLevelInstruction)
        .Op("LevelFailed", &G::LevelFailed)
        .Op("RestartPause", &G::RestartPause)
        .Op("RestartSuccess", &G::RestartSuccess)
        .Op("Home", &G::Home)
        .Op("NextLevel", &G::NextLevel)
        .Op("HomeSuccess", &G::HomeSuccess)
        .Op("NextLevelSuccess", &G::NextLevelSuccess)
        .Op("NxtbtnsuccessFreeRoam", &G::NxtbtnsuccessFreeRoam)
        .Op("Play2XCoins", &G::Play2XCoins)
        .Op("TutorialComplete", &G::TutorialComplete)
        .Op("WatchVideoForGerman", &G::WatchVideoForGerman)
        .Op("ShowStarPanel", &G::ShowStarPanel)
        .Op("ShowSuccessPanel", &G::ShowSuccessPanel);
}

}  // namespace dog
