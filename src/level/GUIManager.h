#pragma once
// The gameplay HUD: the panels that frame a level (start instruction, in-level
// instruction, pause, failure, the three-step success sequence, double coins),
// the controls and minimap, the town traffic, the time scale, and every button
// that leaves the level. Outcomes write the progress keys, award the success
// coins, log the level events and ask the ad front at fixed moments.
//
// Time scale: 0 while paused, failed or reading the race instruction; every
// button that leaves the level puts it back to 1 except NextLevel and
// NextLevelSuccess (the level-selection screen does that when it opens).
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class GUIManager : public Component {
  public:
    static inline Ref<GUIManager> instance;  // set anew by every load of the scene

    static constexpr double kCongratulationSeconds = 3;  // then the stars
    static constexpr double kStarSeconds = 6;            // then the success panel
    static constexpr int kSuccessCoins = 200;            // per success, and for the 2x video

    Ref<SceneObject> LevelStartInstruction;
    Ref<SceneObject> InLevelInstruction;
    Ref<SceneObject> Pause;
    Ref<Text> InlevelInstructionText;
    Ref<SceneObject> SuccessPanel;
    Ref<SceneObject> FailedPanel;
    Ref<SceneObject> Congratulationpanel;
    Ref<SceneObject> Starpanell;
    Ref<Canvas> Controls;  // joystick and action buttons
    Ref<Canvas> Minimap;   // may be empty outside free roam
    Ref<SceneObject> TrafficController;
    std::vector<Ref<SceneObject>> TrafficPoints;
    Ref<SceneObject> EnemyCanvas;  // hidden with the controls, never shown again here
    Ref<Button> playlevelsyes;     // the free-roam level offer's confirm; rebound by level triggers
    Ref<SceneObject> Players;
    Ref<SceneObject> RaceModeCanvas;   // the race HUD
    Ref<SceneObject> NextButton;       // hidden once the second race is won
    Ref<AudioSource> dogrunsound;      // the race's running sound
    Ref<SceneObject> Go;               // the race start label
    Ref<SceneObject> congratsPanel2x;  // shown after the double-coins video; may be empty

    void OnCreate() override;
    void OnFirstRun() override;  // controls hidden until the start is confirmed
    void OnDestroy() override;

    // Called from code.
    void hideGUI();
    void ShowGUI();
    void OffTraffic();
    void ShowSuccess();

    // Bound to buttons and scene content.
    void ShowLevelStartInstruction();
    void StartOk();
    void PauseGame();
    void ResumeGame();
    void ShowInLevelInstruction();
    void HideInLevelInstruction();
    void LevelFailed();
    void RestartPause();
    void RestartSuccess();
    void Home();
    void NextLevel();
    void HomeSuccess();
    void NextLevelSuccess();
    void NxtbtnsuccessFreeRoam();
    void Play2XCoins();
    void TutorialComplete();
    void WatchVideoForGerman();

    // Reward callbacks handed to the ad front; run only for an earned reward.
    void ShowCongrats();
    void reward();

    // The delayed steps of the success sequence.
    void ShowStarPanel();
    void ShowSuccessPanel();

    static void Describe(TypeBuilder<GUIManager>& t);

  private:
    void AdvanceCareer();
    void LeaveTo(const char* scene);
};

}  // namespace dog
