#pragma once
// The swing of the swings level: the player pushes the mate three times with
// the swing button. Each push sends the mate along the swing's waypoint path
// (past a gift it opens); 3.5 s later the screen fades, the mate is put back
// at `MatePos` and the next gift shows; the fade's end shows the button again.
// Four seconds after the third push the level succeeds through the HUD.
//
// The button is not hidden by a push: a second tap during a ride is another
// push. `count` is never reset within a visit.
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiCanvas.h"

namespace dog {

class ManageSwings : public Component {
  public:
    static constexpr int kPushes = 3;
    static constexpr double kPlaceDelay = 0.5;  // s from a fade's start to the dog or mate placed
    static constexpr double kRideBeforeAction = 2;  // s of ride before the dog's action animation
    static constexpr double kActionToFade = 1.5;    // s from that animation to the next fade
    static constexpr double kSuccessDelay = 4;      // s from the last push to the success outcome

    Ref<Canvas> SwingCanvas;             // the activity's UI, enabled when it starts
    Ref<SceneObject> fade;               // full-screen fade; its animation's end reaches AfterFade
    Ref<SceneObject> SwingBtns;          // the push button(s)
    Ref<SceneObject> mate;               // the rider, with a GenericTargetMovement along the swing
    Ref<SceneObject> mate0;              // the mate as seen before the ride
    Ref<SceneObject> cutdog;             // the cutscene copy of the player's dog (CutSceneDog)
    Ref<SceneObject> newDogPos;          // where that copy stands for the ride
    Ref<SceneObject> MatePos;            // the mate's start for every push after the first
    std::vector<Ref<SceneObject>> gift;  // one per push, entries 0..2
    Ref<AudioSource> Bgmusic;

    int count() const { return count_; }  // pushes so far, 0..3 (more with quick taps)

    void EnableCanvas();     // bound in the level content when the activity begins
    void OnSwingBtnClick();  // bound to the swing button
    void AfterFade();        // the fade animation's end, through EventCall
    void SecondTurn();       // the fade before the next push

    static void Describe(TypeBuilder<ManageSwings>& t);

  private:
    Sequence ChangeDogPos();
    Sequence WaitForSecondTurn();
    Sequence ShowSuccess();
    void SetMateRiding(bool on);

    int count_ = 0;
};

}  // namespace dog
