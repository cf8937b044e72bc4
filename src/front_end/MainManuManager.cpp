/*
 * Handles the main menu's buttons: play, music switch, exit and reset. The handlers reach the
 * sound manager and the ad front through global instances that may be absent, and then skip just
 * that part. Both pop-ups use the same pair of banner calls, shown after a panel opens and hidden
 * before it closes. The music faces are set from the sound manager when the menu is enabled and
 * from the button's argument afterwards.
 */
#include "front_end/MainManuManager.h"

#include "ads/MediationManager.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
// An empty reference is skipped, so a scene may leave a panel or face unset.
void SetShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}
SoundManager* Sound() {
    return SoundManager::instance.get();
}
MediationManager* Ads() {
    return MediationManager::Instance.get();
}
}  // namespace

// Both faces follow one flag with opposite values, so they cannot both be switched on or both off
// here.
void MainManuManager::ShowFaces(bool muted) {
    SetShown(MusicOff, muted);
    SetShown(MusicOn, !muted);
}

void MainManuManager::OnEnable() {
    // Without a sound manager (the menu started on its own) the scene's faces stand.
    if (SoundManager* s = Sound()) ShowFaces(s->musicMuted());
}

void MainManuManager::PlayBtnClick() {
    if (SoundManager* s = Sound()) s->PlaySceneChangeSound();
    world().LoadScene("DogSelection");
    world().System<AnalyticsService>().LogEvent("MainMenu_Play");
}

void MainManuManager::playbtnClickSound() {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
}

// The argument has the same meaning as in SoundManager::Mute: 0 mutes and shows MusicOff, 1
// unmutes and shows MusicOn. Other values return before either changes, which keeps face and sound
// in step. Without a sound manager the faces still switch.
void MainManuManager::MusicOnOff(int i) {
    if (i != 0 && i != 1) return;
    if (SoundManager* s = Sound()) s->Mute(i);
    ShowFaces(i == 0);
}

void MainManuManager::ExitPopUpOpen() {
    if (SoundManager* s = Sound()) s->PlayPopUpSound();
    SetShown(ExitPopUp, true);
    if (MediationManager* m = Ads()) m->ShowNAtiveBannerAd_Exit_Reset();
}

void MainManuManager::ExitPopUpClose() {
    if (MediationManager* m = Ads()) m->HideNAtiveBannerAd_Exit_Reset();
    SetShown(ExitPopUp, false);
}

void MainManuManager::ExitPopUpYes() {
    world().System<Application>().Quit();
}

void MainManuManager::ResetPopUpOpen() {
    if (SoundManager* s = Sound()) s->PlayPopUpSound();
    SetShown(ResetPopUp, true);
    if (MediationManager* m = Ads()) m->ShowNAtiveBannerAd_Exit_Reset();
}

void MainManuManager::ResetPopUpClose() {
    if (MediationManager* m = Ads()) m->HideNAtiveBannerAd_Exit_Reset();
    SetShown(ResetPopUp, false);
}

// Hides the banner itself, since this path does not go through ResetPopUpClose. The panel is left
// open because the scene is about to be replaced.
void MainManuManager::ResetYes() {
    if (MediationManager* m = Ads()) m->HideNAtiveBannerAd_Exit_Reset();
    GameData::DeleteAllProgress(world().store());
    world().LoadScene("Firstloading");
    if (SoundManager* s = Sound()) s->PlaySceneChangeSound();
}

void MainManuManager::Describe(TypeBuilder<MainManuManager>& t) {
    using M = MainManuManager;
    t.Field("ExitPopUp", &M::ExitPopUp)
        .Field("ResetPopUp", &M::ResetPopUp)
        .Field("MusicOn", &M::MusicOn)
        .Field("MusicOff", &M::MusicOff)
        .Op("PlayBtnClick", &M::PlayBtnClick)
        .Op("playbtnClickSound", &M::playbtnClickSound)
        .Op("MusicOnOff", &M::MusicOnOff)
        .Op("ExitPopUpOpen", &M::ExitPopUpOpen)
        .Op("ExitPopUpClose", &M::ExitPopUpClose)
        .Op("ExitPopUpYes", &M::ExitPopUpYes)
        .Op("ResetPopUpOpen", &M::ResetPopUpOpen)
        .Op("ResetPopUpClose", &M::ResetPopUpClose)
        .Op("ResetYes", &M::ResetYes);
}

}  // namespace dog
