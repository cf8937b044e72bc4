#pragma once
// The knob of an on-screen stick whose output the action-RPG layer reads. The
// knob is this object: a RectTransform anchored at its base's centre with a
// centred pivot, so its anchored position is the offset from that centre, in
// canvas units. Presses reach it through a PointerEvents on the same object
// (or the ops, from bindings and scripts).
//
// While pressed, the knob goes to the mouse (no touches) or to the last touch
// that began, moved or ended; each axis is clamped to ±limit (a square: the
// corner gives (1, 1)); position = offset / limit, with no dead zone.
#include <glm/vec2.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiControls.h"

namespace dog {

class PointerEvents;

class JoystickCanvas : public Component {
  public:
    static inline Ref<JoystickCanvas> ins;  // set when created

    glm::vec2 position{0.0f};  // output, each axis -1..1; (0, 0) when released
    bool press = false;        // between pointer down and up on the knob
    float limit = 50;          // canvas units, largest offset along each axis

    void OnPointerDown();
    void OnPointerUp();    // releases, then ResetJoystick
    void ResetJoystick();  // output and knob back to the centre
    void OnMove();         // UI navigation: only logged

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;  // a held stick is released
    void OnFrame() override;
    static void Describe(TypeBuilder<JoystickCanvas>& t);

  private:
    PointerSubscription pointer_;
};

}  // namespace dog
