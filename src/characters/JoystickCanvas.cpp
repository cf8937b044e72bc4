/*
 * Turns a press on the knob into a normalised stick output. Pointer events only flip `press`;
 * while it is set, OnFrame moves the knob, clamps its offset and derives `position` from the
 * result. Release, and being disabled while held, both end in ResetJoystick, so output and knob
 * return to the centre together.
 */
#include "characters/JoystickCanvas.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiSystem.h"
#include "platform/engine/World.h"

namespace dog {

void JoystickCanvas::OnCreate() {
    ins = this;
}

void JoystickCanvas::OnDestroy() {
    if (ins.get() == this) ins = nullptr;
}

void JoystickCanvas::OnEnable() {
    auto* events = GetComponent<PointerEvents>();
    if (!events) return;  // bindings or scripts may drive it instead
    pointer_ = PointerSubscription::Bind(*events, *this, &JoystickCanvas::OnPointerDown,
                                         &JoystickCanvas::OnPointerUp);
}

void JoystickCanvas::OnDisable() {
    // The subscription goes first, so that no pointer event arrives after the release below.
    pointer_.Reset();
    // A hidden stick gets no pointer up; without this it would stay held.
    if (press) OnPointerUp();
}

void JoystickCanvas::OnPointerDown() {
    press = true;
}

void JoystickCanvas::OnPointerUp() {
    press = false;
    ResetJoystick();
}

void JoystickCanvas::ResetJoystick() {
    position = {0, 0};
    if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
}

void JoystickCanvas::OnMove() {
    world().console().Log("Move");
}

void JoystickCanvas::OnFrame() {
    if (!press) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Input& input = world().System<Input>();
    glm::vec2 screen = world().System<UiSystem>().screenSize();
    if (input.touchCount() == 0) {
        rt->SetScreenPosition(input.mousePosition(), screen);
    } else {
        // When no touch matches, the knob keeps its earlier offset and `position` is worked out
        // from that.
        for (const Touch& t : input.touches())
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved ||
                t.phase == TouchPhase::Ended)
                rt->SetScreenPosition(t.position, screen);
    }
    // Checked before the division below, which a limit of 0 would break.
    if (limit <= 0) {  // no range to move in: the output stays at the centre
        ContentError("limit", fmt::format("JoystickCanvas on '{}' has limit {}; give it a "
                                          "positive limit",
                                          object().Path(), limit));
        position = {0, 0};
        return;
    }
    // `at` refers to the knob's own field, so clamping also moves the knob back into range. With
    // limit 50, an offset of (80, -20) becomes (50, -20) and the output is (1, -0.4).
    glm::vec2& at = rt->anchoredPosition;
    at.x = std::min(at.x, limit);
    at.y = std::min(at.y, limit);
    at.x = std::max(at.x, -limit);
    at.y = std::max(at.y, -limit);
    position = at / limit;
}

void JoystickCanvas::Describe(TypeBuilder<JoystickCanvas>& t) {
    t.Field("position", &JoystickCanvas::position)
        .Field("press", &JoystickCanvas::press)
        .Field("limit", &JoystickCanvas::limit)
        .Op("OnPointerDown", &JoystickCanvas::OnPointerDown)
        .Op("OnPointerUp", &JoystickCanvas::OnPointerUp)
        .Op("ResetJoystick", &JoystickCanvas::ResetJoystick)
        .Op("OnMove", &JoystickCanvas::OnMove);
}

}  // namespace dog
