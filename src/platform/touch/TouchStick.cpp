/*
 * Turns the knob's offset into two axis values for TouchControls. The pointer binding made in
 * OnEnable calls Press and Release. While pressed, OnFrame lets Follow move the knob if
 * followFinger is set, then scales the offset by `limit` and sends it through Feed. While not
 * pressed, it runs ShowKeys, which moves the knob but feeds nothing. TouchControls keeps the last
 * axis value it was given, so a press has to end in Release to bring the axes back to 0.
 */
#include "platform/touch/TouchStick.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiSystem.h"
#include "platform/engine/World.h"
#include "platform/touch/TouchControls.h"

namespace dog {

void TouchStick::Press() {
    pressed_ = true;
    fingerChosen_ = false;  // the touch arrives with the next frame; picked then
}

void TouchStick::Release() {
    bool was = pressed_;
    pressed_ = false;
    // With followFinger false another component places the knob, so its position is left alone.
    if (followFinger)
        if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
    // Releasing an idle stick feeds nothing, so it does not zero axes that another control is
    // driving.
    if (was || output_ != glm::vec2(0.0f)) Feed({0, 0});
}

void TouchStick::OnEnable() {
    auto* events = GetComponent<PointerEvents>();
    if (!events) {
        ContentError("PointerEvents",
                     fmt::format("TouchStick on '{}' has no PointerEvents beside it; it cannot "
                                 "be pressed",
                                 object().Path()));
        return;
    }
    pointer_ = PointerSubscription::Bind(*events, *this, &TouchStick::Press, &TouchStick::Release);
}

void TouchStick::OnDisable() {
    pointer_.Reset();
    // Runs after the unbinding, because a stick disabled while pressed would otherwise leave its
    // last values on the axes.
    Release();
}

// Unlike a stick that takes whichever touch moved last, this one keeps to the
// finger that pressed it, so a second finger on a button does not drag it.
void TouchStick::Follow() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Input& input = world().System<Input>();
    glm::vec2 screen = world().System<UiSystem>().screenSize();
    if (!fingerChosen_) {
        // The choice is made once per press, even if no touch is there; finger_ then stays -1.
        fingerChosen_ = true;
        finger_ = -1;
        // Measured before the knob moves, so distances are taken from where it stood when pressed.
        glm::vec2 centre = rt->screenRect(screen).center();
        float best = std::numeric_limits<float>::max();
        bool bestBegan = false;
        for (const Touch& t : input.touches()) {
            bool began = t.phase == TouchPhase::Began;
            float d = glm::distance(t.position, centre);
            // A touch that began this frame beats an older one at any distance; between equals the
            // nearer wins. An old touch 5 away loses to a new one 40 away, and a new one 12 away
            // beats both.
            if ((began && !bestBegan) || (began == bestBegan && d < best)) {
                best = d;
                bestBegan = began;
                finger_ = t.fingerId;
            }
        }
    }
    if (input.touchCount() == 0) {
        rt->SetScreenPosition(input.mousePosition(), screen);
        return;
    }
    // If the chosen finger is gone while others remain, nothing matches and the knob stays where
    // it is.
    for (const Touch& t : input.touches())
        if (t.fingerId == finger_) rt->SetScreenPosition(t.position, screen);
}

void TouchStick::OnFrame() {
    if (!pressed_) return ShowKeys();
    if (followFinger) Follow();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Also keeps the division below from dividing by zero.
    if (limit <= 0) {
        ContentError("limit", fmt::format("TouchStick on '{}' has limit {}; it needs a positive "
                                          "limit to give any output",
                                          object().Path(), limit));
        Feed({0, 0});
        return;
    }
    // A reference, so the clamp below moves the knob itself.
    glm::vec2& at = rt->anchoredPosition;
    if (followFinger) at = glm::clamp(at, glm::vec2(-limit), glm::vec2(limit));
    // With limit 50 and a finger at (30, -80), the knob stops at (30, -50) and feeds (0.6, -1).
    // This second clamp matters when followFinger is false, as the offset is then not limited
    // beforehand. Each axis is clamped alone, so a diagonal can reach 1 on both.
    Feed(glm::clamp(at / limit, glm::vec2(-1.0f), glm::vec2(1.0f)));
}

// Steering by keys or a gamepad reaches the game through the input manager's
// axes; the knob shows it so the player sees the stick move under the thumb.
void TouchStick::ShowKeys() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || limit <= 0) return;
    const Input& input = world().System<Input>();
    // Asks Input directly, since TouchControls would answer with a virtual value first if one were
    // set.
    glm::vec2 keys(input.GetAxis(horizontalAxis), input.GetAxis(verticalAxis));
    keys = glm::clamp(keys, glm::vec2(-1.0f), glm::vec2(1.0f));
    // With no keys down the knob is normally left alone; keysShown_ allows one more pass after
    // they are let go, which brings it back to the centre.
    if (keys == glm::vec2(0.0f) && !keysShown_) return;
    rt->anchoredPosition = keys * limit;
    keysShown_ = keys != glm::vec2(0.0f);
}

void TouchStick::Feed(glm::vec2 v) {
    // Remembered so that Release can tell whether the axes still need zeroing.
    output_ = v;
    auto& controls = world().System<TouchControls>();
    controls.SetAxis(horizontalAxis, v.x);
    controls.SetAxis(verticalAxis, v.y);
}

void TouchStick::Describe(TypeBuilder<TouchStick>& t) {
    t.Field("horizontalAxis", &TouchStick::horizontalAxis)
        .Field("verticalAxis", &TouchStick::verticalAxis)
        .Field("limit", &TouchStick::limit)
        .Field("followFinger", &TouchStick::followFinger)
        .Op("Press", &TouchStick::Press)
        .Op("Release", &TouchStick::Release);
}

}  // namespace dog
