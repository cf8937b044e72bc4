#pragma once
// The Ferris-wheel ride: the dog and its mate take their seats (EnableMate,
// 0.2 s after the fade starts) and for `time` game seconds the player sets
// the wheel's speed with a slider, copied every frame to the wheel animator's
// "Speed". When the time is up the level succeeds through the HUD, once. A
// pause (time scale 0) holds the countdown.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class Animator;

class FarisWheel : public Component {
  public:
    static inline Ref<FarisWheel> instance;    // set when created: one ride in the scene
    static constexpr double kSeatDelay = 0.2;  // s from the fade to the riders seated

    Ref<Canvas> ControlsCanvas;    // enabled when the fade begins
    Ref<SceneObject> sliderpanel;  // the speed slider and the timer label
    Ref<Slider> slider;            // the speed the player sets
    Ref<Animator> anim;            // the wheel's animator, float parameter "Speed"
    Ref<SceneObject> mate1;        // the mate standing by the wheel
    Ref<SceneObject> mate2;        // the mate seated on it
    Ref<SceneObject> fadepanel;    // full-screen fade
    Ref<SceneObject> wheel1;       // the wheel before the ride
    Ref<SceneObject> wheel2;       // the wheel that turns for the ride
    Ref<Text> timer;               // whole seconds left
    float time = 20;               // s of ride left; counts down during the ride

    bool allowtimer() const { return allowtimer_; }  // true while the ride runs

    void OnCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroy() override;

    void fadetrue();  // level content: the canvas on, the fade shown
    void fade();      // level content: begins EnableMate

    static void Describe(TypeBuilder<FarisWheel>& t);

  private:
    Sequence EnableMate();
    bool allowtimer_ = false;
};

}  // namespace dog
