/*
 * Carries a click, drag or press from the player to whoever asked to hear of it. Each notifying
 * method checks or updates the control's own state, fires the scene bindings, then looks the
 * control up again through a Ref before invoking the run-time listeners, since a binding may have
 * destroyed it. Listeners run under the world's Guard. PointerSubscription sits on the listening
 * side and holds the two ids it needs to take its listeners off again.
 */
#include "platform/engine/UiControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/UiCanvas.h"
#include "platform/engine/World.h"

namespace dog {
namespace {

// Runs one listener the way the world runs a hook: a throw is logged, play goes on.
auto GuardWith(Component& c, const char* what) {
    // The component is held by reference, so use the returned guard only within the call that made
    // it.
    return [&c, what](auto&& f) { c.world().Guard(c, what, f); };
}

}  // namespace

// ---- Button ----

bool Button::clickable() const {
    return live() && interactable && CanvasesEnabled(object());
}

bool Button::Click() {
    if (!clickable()) return false;
    // Keep the button reachable while its handlers run: one may destroy it.
    Ref<Button> self(this);
    Fire(world(), onClick);
    // If a binding destroyed the button, its listeners are skipped, yet the click still counts and
    // returns true.
    if (Button* b = self.get()) b->listeners_.Invoke(GuardWith(*b, "Button.onClick listener"));
    return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("cancel", &Button::cancel)
        .Field("onClick", &Button::onClick)
        .Op("Click", &Button::Click)
        .Op("SetInteractable", &Button::SetInteractable)
        .Shows(
            [](const Button& b) { return b.interactable ? "interactable" : "not-interactable"; });
}

// ---- Slider ----

float Slider::Normalize(float v) const {
    // The limits may be set in reverse, and std::clamp is undefined when its low bound exceeds its
    // high one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN compares false with everything and would pass through the clamp unchanged.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    // Both readings go through Normalize, so the comparison is between values a reader would see.
    // On a whole-number slider from 0 to 10 standing at 4, setting 4.3 stores 4 and notifies
    // nobody.
    float before = value();
    value_ = Normalize(v);
    float now = value();
    if (now == before) return;
    Ref<Slider> self(this);
    FireWith(world(), onValueChanged, Value(now));
    if (Slider* s = self.get())
        s->listeners_.Invoke(GuardWith(*s, "Slider.onValueChanged listener"), now);
}

void Slider::DragTo(glm::vec2 px, const Rect& rect) {
    if (!live() || !interactable || rect.w <= 0) return;
    // With a rectangle at x 100, 200 wide, a pointer at 150 gives t = 0.25, or 2.5 on a 0 to 10
    // range. Dragging past either edge pins t to 0 or 1.
    float t = std::clamp((px.x - rect.x) / rect.w, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    // Setting the value property is silent, while the SetValue operation notifies.
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue)
        .Shows([](const Slider& s) { return codec::FormatFloat(s.value()); });
}

// ---- PointerEvents ----

void PointerEvents::PointerDown() {
    if (!live()) return;
    // Set before the handlers run, so that they already read pressed() as true.
    pressed_ = true;
    Ref<PointerEvents> self(this);
    Fire(world(), onPointerDown);
    if (PointerEvents* p = self.get())
        p->down_.Invoke(GuardWith(*p, "PointerEvents.onPointerDown listener"));
}

void PointerEvents::PointerUp() {
    // A component disabled in mid-press gets no up event; OnDisable has already cleared pressed_.
    if (!live()) return;
    pressed_ = false;
    Ref<PointerEvents> self(this);
    Fire(world(), onPointerUp);
    if (PointerEvents* p = self.get())
        p->up_.Invoke(GuardWith(*p, "PointerEvents.onPointerUp listener"));
}

void PointerEvents::Describe(TypeBuilder<PointerEvents>& t) {
    t.Field("onPointerDown", &PointerEvents::onPointerDown)
        .Field("onPointerUp", &PointerEvents::onPointerUp)
        .Op("PointerDown", &PointerEvents::PointerDown)
        .Op("PointerUp", &PointerEvents::PointerUp);
}

}  // namespace dog

namespace dog {

PointerSubscription::PointerSubscription(PointerEvents& events, std::function<void()> down,
                                         std::function<void()> up)
    : events_(&events),
      down_(events.AddDownListener(std::move(down))),
      up_(events.AddUpListener(std::move(up))) {}

PointerSubscription& PointerSubscription::operator=(PointerSubscription&& o) noexcept {
    if (this != &o) {
        // Drop the listeners held so far while their ids are still known.
        Reset();
        events_ = std::move(o.events_);
        down_ = o.down_;
        up_ = o.up_;
        // Empties the source, so its destructor does not remove the listeners that now belong
        // here.
        o.events_.reset();
        o.down_ = o.up_ = 0;
    }
    return *this;
}

void PointerSubscription::Reset() {
    // When the PointerEvents is gone its listeners went with it, and only the fields need
    // clearing.
    if (PointerEvents* events = events_.get()) {
        events->RemoveDownListener(down_);
        events->RemoveUpListener(up_);
    }
    events_.reset();
    down_ = up_ = 0;
}

}  // namespace dog
