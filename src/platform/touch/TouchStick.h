#pragma once
// An on-screen stick of the touch controls. The knob is this object: a
// RectTransform anchored at the centre of its base (the parent) with a centred
// pivot, so its anchored position is its offset from the base centre, in
// canvas units. Needs a PointerEvents on the knob.
//
// While pressed, the knob follows the finger that pressed it (the mouse when
// there are no touches), each axis clamped to ±limit, and offset / limit
// feeds the two axes; on release the knob goes back to the centre and both
// axes read 0. With followFinger false another component moves the knob and
// the stick only reads its offset. Released, the knob shows the keyboard or
// gamepad axes of the same names (the game reads those through TouchControls).
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiControls.h"

namespace dog {

class PointerEvents;

class TouchStick : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float limit = 50;          // canvas units, largest knob offset along each axis
    bool followFinger = true;  // false: only read the knob's offset

    glm::vec2 output() const { return output_; }  // each axis -1..1; (0, 0) when released
    bool pressed() const { return pressed_; }
    void Press();
    void Release();

    void OnEnable() override;
    void OnDisable() override;  // releases the stick
    void OnFrame() override;
    static void Describe(TypeBuilder<TouchStick>& t);

  private:
    void Follow();
    void Feed(glm::vec2 v);
    void ShowKeys();

    PointerSubscription pointer_;
    bool pressed_ = false;
    bool fingerChosen_ = false;
    bool keysShown_ = false;  // the knob stands off-centre for the keys
    int finger_ = -1;         // fingerId followed; -1 = the mouse
    glm::vec2 output_{0.0f};
};

}  // namespace dog
