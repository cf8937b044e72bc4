#pragma once
// The level manager of "MainScene": fixes this visit's level id from the mode
// keys when created, runs the tutorial warm-up or starts the level when it
// first runs, places the chosen dog, counts the level's goals down to the
// success sequence, and swaps in the reward dog after its video.
//
// `levelinfo` needs entries 0..13 and `activePlayer` 0..3 (scene data); an
// index without an entry is logged and the step skipped.
#include <string>
#include <vector>

#include "level/ActivePlayer.h"
#include "level/LevelData.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GameManager : public Component {
  public:
    static inline Ref<GameManager> instance;  // set anew by every load of the scene

    static constexpr double kWarmUpSeconds = 6;  // tutorial set-up shown before it restarts
    static constexpr double kWarmUpTail = 1;     // s more until the warm-up camera goes
    static constexpr double kSuccessPause = 2;   // s before the success cutscene (not levels 0, 5)
    static constexpr double kRewardDogDelay = 0.5;  // s from the reward to the dog swap
    static constexpr int kRewardDog = 2;            // the dog the reward video gives

    Ref<SceneObject> Tutorial;               // root of the tutorial set-up
    std::vector<LevelData> levelinfo;        // by level id
    std::vector<ActivePlayer> activePlayer;  // by dog index ("PlayerSelected")
    int levelid = 0;
    int activedogno = 0;               // index into activePlayer of the dog now controlled
    Ref<SceneObject> Camera;           // shown while the tutorial set-up warms up
    Ref<SceneObject> Cameraremovelag;  // shown only during that warm-up
    Ref<SceneObject> helicoptersound;  // its audio source is muted during the warm-up
    bool humpsound = false;            // one-shot flag of the dogs' sounds

    void OnCreate() override;
    void OnFirstRun() override;
    void OnDestroy() override;

    void StartLevel();
    void ActiveDogPlayer();
    void CheckSuccess();  // one goal; at zero or below, the success sequence
    void SetTargetNull();
    // A choice's own ending replaces the level's (not an operation: two arguments).
    void SuccessCutScene(SceneObject* SuccessCutSce, float time);
    void DisableCutScene();
    void DisableChoiceObjects();
    void DisableLevelOnSuccess();
    std::string GetInstruction();
    void UnlockInput();
    void rewardDog();
    void ActiveDogPlayerReward();
    void checking();  // the reward-dog swap
    void PlayClickSound();
    void HideNative();

    // This visit's level, or null (logged once) when levelinfo has no such entry.
    LevelData* CurrentLevel();
    // activePlayer entry i, or null (logged once) when there is none.
    ActivePlayer* Dog(int i);

    static void Describe(TypeBuilder<GameManager>& t);

  private:
    Sequence WarmUp();
    Sequence SuccessSequence();
    Sequence SuccessCutSceneRun(float seconds);

    bool warnedLevel_ = false, warnedDog_ = false;  // each configuration error logged once
};

}  // namespace dog
