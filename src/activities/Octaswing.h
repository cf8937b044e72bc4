#pragma once
// The rotating swing ride: the mate takes a seat (the ride's cutscene calls
// ChangeParent) and the player pushes three times. Push 1 turns the ride at
// 60 degrees/s, push 2 the other way at the same speed, push 3 at 80 degrees/s
// the first way; 4 s after the third the level succeeds through the HUD. The
// button comes back 3 s after each of the first two pushes. The ride turns
// through the scene's GenericRotate (its most recently created one).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Octaswing : public Component {
  public:
    static constexpr float kTurnSpeed = 60;      // degrees/s, pushes 1 and 2
    static constexpr float kFastTurnSpeed = 80;  // degrees/s, push 3
    static constexpr double kButtonDelay = 3;    // s until the button shows again
    static constexpr double kSuccessDelay = 4;   // s from the third push to the success outcome

    Ref<SceneObject> OctaSwingEnvi;  // ride scenery hidden while the activity runs
    Ref<SceneObject> OctaSwingCut;   // the ride's cutscene
    Ref<SceneObject> mate;           // the mate as seen in the cutscene
    Ref<SceneObject> mate2;          // the mate seated on the ride
    Ref<SceneObject> SwingBtn;       // the push button

    int count() const { return count_; }  // pushes so far

    void OnEnable() override;
    void ChangeParent();  // bound in the ride's cutscene
    void BTN_Swing();     // bound to the push button

    static void Describe(TypeBuilder<Octaswing>& t);

  private:
    Sequence ShowSwingbtn();
    Sequence ShowSuccess();
    void Turn(float ySpeed);

    int count_ = 0;
};

}  // namespace dog
