#pragma once
// The one-time tutorial course of the gameplay scene, under the level
// manager's `Tutorial` object. The opening cutscene zooms its camera in
// (DecreaseFOV) and hands over to the tutorial dog (TutStart); the controls
// then appear one at a time as the player moves, runs and jumps, and the
// course triggers change the instruction text. "Fire1" (the bite) ends the
// course from any step: the cat runs off and, 2 s later, the final cutscene
// plays, which stores the tutorial as done through the HUD.
//
// Course step `count`: 0 move, 1 run, 2 jump and attack, 3 done. Reads the
// touch controls: axes "Horizontal" and "Vertical" (only positive values
// count), buttons "Sprint", "Fire1" and "Fire2".
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AudioSource;
class Canvas;
class Text;
class VirtualCamera;

class Tutorial : public Component {
  public:
    static inline Ref<Tutorial> instance;  // set anew by every load of the scene

    static constexpr float kStartFov = 60;        // degrees, the opening camera at first run
    static constexpr float kZoomFloor = 12;       // the zoom runs while the view is at least this
    static constexpr double kSnatchDelay = 13.5;  // s from the first run to the snatch sound
    static constexpr double kJoystickDelay = 3;   // s from ShowJoystick to the move hint
    static constexpr double kMoveDelay = 3;       // s of moving before the run step
    static constexpr double kRunDelay = 3;        // s of running before the jump step
    static constexpr double kAttackDelay = 1;     // s from the jump to the step's end
    static constexpr double kEndDelay = 2;        // s from "Fire1" to the final cutscene

    Ref<Canvas> ControlsCanvas;  // disabled when the course ends
    Ref<SceneObject> DogPlayer;
    Ref<SceneObject> PlayerCamera;  // follows the tutorial dog
    Ref<SceneObject> CutSceneRig;   // the opening rig, off once the course starts
    Ref<SceneObject> TutStartPos;
    Ref<SceneObject> Cat;
    Ref<SceneObject> Cat3;  // runs off at the end: its mover and animator are enabled
    Ref<SceneObject> Catpos;
    Ref<SceneObject> controls;  // root of the on-screen controls
    Ref<SceneObject> TutorialStartPanel;
    Ref<SceneObject> TutorialEndpanel;
    int count = 0;
    std::vector<Ref<SceneObject>> Controls;  // shown in order; entry 2's child 1 is the run hint
    std::vector<std::string> TutInfo;        // instruction texts 0..4
    Ref<Text> TutText;
    Ref<VirtualCamera> virtualcam3;  // the opening camera whose view zooms
    float FOV = kStartFov;           // degrees, working copy of the zoom
    bool FOVCheck = false;           // true while the zoom runs
    Ref<SceneObject> CatCutScen;     // the path guide's target during the course
    Ref<SceneObject> FinalCutScene;
    Ref<AudioSource> Snatchsound;
    bool disbalejump = false;
    bool jumpcheck = false;

    void DecreaseFOV();
    void TutStart();
    void UpdateDestination();
    void ShowJoystick();
    void CatPosition();
    void Enabletrue();
    void UpdateInstruction(int i);

    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Tutorial>& t);

  private:
    Sequence JoystickHint();
    void HideJoystick();
    void HideRun();
    void Attack();
    void TutorialComplete();
    void ShowControl(int i);
};

}  // namespace dog
