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
    if (!held_) return;
    held_ = false;
    world().System<TouchControls>().SetButton(button, false);
}

void TouchButton::OnEnable() {
    auto* events = GetComponent<PointerEvents>();
    if (!events) {
        if (!warned_)
            world().console().Logf(
                "TouchButton '{}' on '{}' has no PointerEvents beside it; it cannot be pressed",
                button, object().Path());
        warned_ = true;
        return;
    }
    events_ = events;
    Ref<TouchButton> self(this);
    down_ = events->AddDownListener([self] {
        if (TouchButton* b = self.get()) b->Press();
    });
    up_ = events->AddUpListener([self] {
        if (TouchButton* b = self.get()) b->Release();
    });
}

void TouchButton::OnDisable() {
    if (PointerEvents* events = events_.get()) {
        events->RemoveDownListener(down_);
        events->RemoveUpListener(up_);
    }
    events_.reset();
    Release();
}

void TouchButton::Describe(TypeBuilder<TouchButton>& t) {
    t.Field("button", &TouchButton::button)
        .Op("Press", &TouchButton::Press)
        .Op("Release", &TouchButton::Release);
}

}  // namespace dog
