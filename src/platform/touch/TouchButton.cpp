/*
 * Turns pointer presses on its object into a held virtual button in TouchControls. OnEnable binds
 * Press and Release to the PointerEvents beside it, and OnDisable undoes both.
 */
#include "platform/touch/TouchButton.h"

#include "platform/engine/UiControls.h"
#include "platform/engine/World.h"
#include "platform/touch/TouchControls.h"

namespace dog {

void TouchButton::Press() {
    held_ = true;
    world().System<TouchControls>().SetButton(button, true);
}

void TouchButton::Release() {
    // A release without a press is dropped, so it cannot let go of a button that another control
    // holds under the same name.
    if (!held_) return;
    held_ = false;
    world().System<TouchControls>().SetButton(button, false);
}

void TouchButton::OnEnable() {
    auto* events = GetComponent<PointerEvents>();
    if (!events) {
        ContentError("PointerEvents",
                     fmt::format("TouchButton '{}' on '{}' has no PointerEvents beside it; it "
                                 "cannot be pressed",
                                 button, object().Path()));
        return;
    }
    pointer_ =
        PointerSubscription::Bind(*events, *this, &TouchButton::Press, &TouchButton::Release);
}

void TouchButton::OnDisable() {
    // Once unbound, no pointer release can arrive, so Release is called by hand to keep the button
    // from staying held.
    pointer_.Reset();
    Release();
}

void TouchButton::Describe(TypeBuilder<TouchButton>& t) {
    t.Field("button", &TouchButton::button)
        .Op("Press", &TouchButton::Press)
        .Op("Release", &TouchButton::Release);
}

}  // namespace dog
