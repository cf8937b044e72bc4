/*
 * Carries one visit to a level from set-up to its outcome. OnCreate fixes levelid, and OnFirstRun
 * then either plays the tutorial set-up or calls StartLevel, which switches on the level object
 * and, outside races, the dog. Goals arrive through CheckSuccess; once the target is used up, two
 * chained sequences remove the dog, run the cutscene and hand over to GUIManager. Level and dog
 * entries are reached through CurrentLevel() and Dog(), which return null for a bad index, so
 * callers test the result and skip that step.
 */
#include "level/GameManager.h"

#include <utility>

#include "ads/MediationManager.h"
#include "characters/DogController.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "level/DogChangeReward.h"
#include "level/GUIManager.h"
#include "level/LevelLinks.h"
#include "level/Modes.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

namespace {

// An empty reference is passed over, so callers can hand in optional scene objects without
// checking them first.
void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}

void MusicVolume(int i) {
    if (SoundManager* s = SoundManager::instance.get()) s->BGSoundVolume(i);
}

void MuteSource(const Ref<SceneObject>& o, bool mute) {
    if (SceneObject* p = o.get())
        if (AudioSource* a = p->GetComponent<AudioSource>()) a->SetMute(mute);
}

// Copies position and rotation only; the target keeps its own scale and parent.
void CopyPose(const SceneObject& from, SceneObject& to) {
    to.transform().SetPosition(from.transform().position());
    to.transform().SetRotation(from.transform().rotation());
}

}  // namespace

void GameManager::OnCreate() {
    humpsound = false;
    instance = this;
    // Read once per visit, so a later change of the mode keys does not by itself move this manager
    // to another levelinfo entry.
    levelid = modes::LevelId(world().store());
}

void GameManager::OnDestroy() {
    // If the next scene's manager has already taken over the instance, the old one must not clear
    // it on its way out.
    if (instance.get() == this) instance = nullptr;
}

void GameManager::OnFirstRun() {
    if (world().store().GetInt(keys::Tutorial) != 0) {
        SetActive(Tutorial, false);
        SetActive(Camera, false);
        StartLevel();
        return;
    }
    // Tutorial pending: this visit plays it instead of the level.
    if (MediationManager* ads = MediationManager::Instance.get()) ads->HideBannerAd();
    SetActive(Camera, true);
    MuteSource(helicoptersound, true);
    SetActive(Tutorial, true);
    MusicVolume(0);
    // WarmUp undoes the camera, mute and music settings made above, so it has to run to its end;
    // otherwise the music stays at 0 and the warm-up camera stays on.
    StartSequence(WarmUp());
}

// The set-up runs once hidden behind the warm-up camera so its first frames
// (loading, settling) are not seen, then starts again for real.
Sequence GameManager::WarmUp() {
    // Counted from the start: at 6 s the hidden first run is switched off and the helicopter
    // unmuted; at 7 s the warm-up camera goes and the tutorial comes back on with the music.
    co_await WaitSeconds(kWarmUpSeconds);
    SetActive(Tutorial, false);
    SetActive(Cameraremovelag, false);
    MuteSource(helicoptersound, false);
    co_await WaitSeconds(kWarmUpTail);
    SetActive(Camera, false);
    SetActive(Tutorial, true);
    MusicVolume(1);
}

LevelData* GameManager::CurrentLevel() {
    if (levelid >= 0 && levelid < static_cast<int>(levelinfo.size())) return &levelinfo[levelid];
    // The exchange sets the flag and returns its old value, so the first bad lookup logs and later
    // ones return null silently.
    if (std::exchange(warnedLevel_, true)) return nullptr;
    world().console().Logf(
        "GameManager on '{}': levelinfo has no entry {}; the scene needs entries 0..13",
        object().Path(), levelid);
    return nullptr;
}

ActivePlayer* GameManager::Dog(int i) {
    if (i >= 0 && i < static_cast<int>(activePlayer.size())) return &activePlayer[i];
    if (std::exchange(warnedDog_, true)) return nullptr;
    world().console().Logf(
        "GameManager on '{}': activePlayer has no entry {}; the scene needs entries 0..3",
        object().Path(), i);
    return nullptr;
}

void GameManager::StartLevel() {
    SettingsStore& store = world().store();
    MusicVolume(0);  // silent until the start instruction is confirmed
    int current = GameData::GetCurrentLevel(store);
    world().System<AnalyticsService>().LogEvent(fmt::format("Level_Start = {}", current));
    world().console().Logf("Level_Start :{}", current);
    if (LevelData* level = CurrentLevel()) SetActive(level->LevelObject, true);

    activedogno = store.GetInt(keys::PlayerSelected);
    // The stored index is checked against the real size: with four dogs, 0 to 3 pass, while -1 or
    // 4 falls back to 0. If activePlayer is empty, index 0 is still kept and Dog(0) returns null
    // later.
    if (activedogno < 0 || activedogno >= static_cast<int>(activePlayer.size())) {
        // Never written by the game; play on with the first dog rather than none.
        world().console().Logf("GameManager: \"PlayerSelected\" {} has no dog; dog 0 plays",
                               activedogno);
        activedogno = 0;
    }
    // In a race the race components bring their own dog.
    if (!modes::Race(store)) ActiveDogPlayer();
}

void GameManager::ActiveDogPlayer() {
    LevelData* level = CurrentLevel();
    if (level) SetActive(level->ChoiceTrigger, true);
    ActivePlayer* dog = Dog(activedogno);
    if (!dog) return;
    SetActive(dog->Player, true);
    SetActive(dog->Camera, true);
    if (SceneObject* p = dog->Player.get()) links::EnableLocomotion(*p);
    // Free roam: the spawner has already placed the dog; the guide keeps its aim.
    if (levelid == modes::kFreeRoamLevel || !level) return;
    // Without a PlayerPos the dog keeps the pose it already has, but the path guide is still
    // aimed.
    if (SceneObject* p = dog->Player.get(); p && level->PlayerPos) CopyPose(*level->PlayerPos, *p);
    links::AimPathGuide(world(), level->TriggerPath.get());
}

void GameManager::CheckSuccess() {
    LevelData* level = CurrentLevel();
    if (!level) return;
    // With a target of 2, the first call leaves 1 and returns, and the second reaches 0 and starts
    // the success sequence. The count may go below zero, and each further call then starts the
    // sequence again.
    --level->target;
    if (level->target > 0) return;
    if (GUIManager* gui = GUIManager::instance.get()) gui->hideGUI();
    StartSequence(SuccessSequence());
}

Sequence GameManager::SuccessSequence() {
    // Levels 0 and 5 go on after one frame, the others after 2 s. On level 3 with a cutSceneTime
    // of 8, success is therefore shown about 10 s after the last goal.
    if (levelid == 0 || levelid == 5)
        co_await NextFrame();
    else
        co_await WaitSeconds(kSuccessPause);
    // The cutscene has dog actors of its own. A repeated sequence finds the dog gone.
    if (ActivePlayer* dog = Dog(activedogno))
        if (SceneObject* p = dog->Player.get()) world().Destroy(p);
    if (GUIManager* gui = GUIManager::instance.get()) gui->OffTraffic();
    float seconds = 0;
    // The entry is read only now, so a replacement ending set through SuccessCutScene() counts
    // only if it was made before this point. Without an entry, seconds stays 0 and the success
    // outcome follows with no cutscene.
    if (LevelData* level = CurrentLevel()) {
        SetActive(level->SuccessCutScene, true);
        seconds = level->cutSceneTime;
    }
    StartSequence(SuccessCutSceneRun(seconds));
}

Sequence GameManager::SuccessCutSceneRun(float seconds) {
    co_await WaitSeconds(seconds);
    // Level 5's swings show the success outcome themselves.
    if (levelid == 5) co_return;
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowSuccess();
}

void GameManager::SetTargetNull() {
    // Does not end the level by itself: the next CheckSuccess takes 0 to -1, which is not above
    // zero, and so starts the success sequence however many goals were left.
    if (LevelData* level = CurrentLevel()) level->target = 0;
}

void GameManager::SuccessCutScene(SceneObject* SuccessCutSce, float time) {
    if (LevelData* level = CurrentLevel()) {
        level->SuccessCutScene = SuccessCutSce;
        level->cutSceneTime = time;
    }
}

void GameManager::DisableCutScene() {
    if (LevelData* level = CurrentLevel()) SetActive(level->LevelStartCutScene, false);
}

void GameManager::DisableChoiceObjects() {
    if (LevelData* level = CurrentLevel())
        for (auto& o : level->ChoiceObjects) SetActive(o, false);
}

void GameManager::DisableLevelOnSuccess() {
    if (LevelData* level = CurrentLevel()) SetActive(level->LevelObject, false);
}

std::string GameManager::GetInstruction() {
    LevelData* level = CurrentLevel();
    return level ? level->instruction : std::string();
}

// Acts on whichever dog activedogno names, so after a swap it frees the reward dog. Once the
// success sequence has destroyed the dog, it does nothing.
void GameManager::UnlockInput() {
    ActivePlayer* dog = Dog(activedogno);
    SceneObject* p = dog ? dog->Player.get() : nullptr;
    if (!p) return;
    links::SetLockMovement(*p, false);
    links::ClearConstraints(*p);
}

void GameManager::rewardDog() {
    MediationManager* ads = MediationManager::Instance.get();
    if (!ads) return;
    // The video can outlast this scene, so the callback holds a reference it looks up again
    // instead of a bare this pointer.
    Ref<GameManager> self(this);
    ads->ShowRewardedAd5__TatraDogLevelOne([self] {
        if (GameManager* gm = self.get()) gm->ActiveDogPlayerReward();
    });
}

void GameManager::ActiveDogPlayerReward() {
    // The method is found by its name, so renaming checking() means changing this string and its
    // entry in Describe as well.
    Invoke("checking", kRewardDogDelay);
}

// The swap keeps where the dog stood and where it faced. A dog caught in the
// air is landed first, so the reward dog stands on the ground, not in it.
void GameManager::checking() {
    LevelData* level = CurrentLevel();
    ActivePlayer* reward = Dog(kRewardDog);
    if (!reward || !reward->Player) return;
    // Already the reward dog: switching it off would leave the player with none.
    ActivePlayer* current = activedogno == kRewardDog ? nullptr : Dog(activedogno);
    // Both pointers are null when the reward dog is already playing. The steps below then leave
    // out the pose copy and the switching off, but still unlock and enable that dog.
    SceneObject* from = current ? current->Player.get() : nullptr;
    if (current && (!from || !from->activeInHierarchy())) {
        // The level is over (its dog gone to the success cutscene): nothing to swap.
        world().console().Log("GameManager: the reward dog came after the level ended; no swap");
        return;
    }
    if (level) SetActive(level->ChoiceTrigger, true);
    if (DogChangeReward* offer = DogChangeReward::ins.get()) offer->closePanel();
    // The jump must be finished before the pose is copied below, or the reward dog would take over
    // a position in mid-air.
    if (from)
        if (auto* jump = from->GetComponent<DogController>(); jump && jump->Jump)
            jump->FinishJump();
    SetActive(reward->Player, true);
    SetActive(reward->Camera, true);
    if (from) {
        // The old dog is switched off, not destroyed, so its pose can still be read two lines
        // further down.
        SetActive(current->Player, false);
        SetActive(current->Camera, false);
        CopyPose(*from, *reward->Player);
    }
    if (level) links::AimPathGuide(world(), level->TriggerPath.get());
    // Changed only after the old dog has been dealt with, since that dog was looked up through the
    // old value. "PlayerSelected" is not written here, so the next StartLevel goes back to the
    // stored choice.
    activedogno = kRewardDog;
    if (SceneObject* p = reward->Player.get()) {
        links::SetLockMovement(*p, false);
        links::EnableLocomotion(*p);
        links::ClearConstraints(*p);
    }
    if (DogChangeReward* offer = DogChangeReward::ins.get()) offer->Des();
    if (GUIManager* gui = GUIManager::instance.get())
        if (Canvas* controls = gui->Controls.get()) controls->SetEnabled(true);
}

void GameManager::PlayClickSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
}

void GameManager::HideNative() {
    if (MediationManager* ads = MediationManager::Instance.get())
        ads->HideNAtiveBannerAd5_Success();
}

// The strings are the names by which scene data and named calls reach these members, so they must
// stay in step with both. GetInstruction and SuccessCutScene are not registered and are called
// from code only.
void GameManager::Describe(TypeBuilder<GameManager>& t) {
    using G = GameManager;
    t.Field("Tutorial", &G::Tutorial)
        .Field("levelinfo", &G::levelinfo)
        .Field("activePlayer", &G::activePlayer)
        .Field("levelid", &G::levelid)
        .Field("activedogno", &G::activedogno)
        .Field("Camera", &G::Camera)
        .Field("Cameraremovelag", &G::Cameraremovelag)
        .Field("helicoptersound", &G::helicoptersound)
        .Field("humpsound", &G::humpsound)
        .Op("StartLevel", &G::StartLevel)
        .Op("ActiveDogPlayer", &G::ActiveDogPlayer)
        .Op("CheckSuccess", &G::CheckSuccess)
        .Op("SetTargetNull", &G::SetTargetNull)
        .Op("DisableCutScene", &G::DisableCutScene)
        .Op("DisableChoiceObjects", &G::DisableChoiceObjects)
        .Op("DisableLevelOnSuccess", &G::DisableLevelOnSuccess)
        .Op("UnlockInput", &G::UnlockInput)
        .Op("rewardDog", &G::rewardDog)
        .Op("ActiveDogPlayerReward", &G::ActiveDogPlayerReward)
        .Op("checking", &G::checking)
        .Op("PlayClickSound", &G::PlayClickSound)
        .Op("HideNative", &G::HideNative);
}

}  // namespace dog
