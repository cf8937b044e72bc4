#pragma once
// Controls: buttons, sliders and pointer down/up handlers. Each runs its scene
// bindings first, then the run-time listeners in the order they were added.
// The window's pointer routing (UiSystem) and play scripts (`tap`) drive them.
#include <functional>

#include "platform/engine/Binding.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiListeners.h"
#include "platform/engine/UiRect.h"

namespace dog {

// Clickable as a player would click it: live, interactable and on no disabled
// canvas. In `expect field` it reads "interactable" or "not-interactable".
class Button : public Component {
  public:
    bool interactable = true;
    // Escape (and the gamepad's back button) clicks the topmost reachable
    // cancel button on screen: a pause, a pop-up's close, a screen's Back.
    bool cancel = false;
    Bindings onClick;  // scene bindings

    // Runs the click; false (and nothing runs) when the button cannot be clicked.
    bool Click();
    bool clickable() const;

    ListenerId AddListener(std::function<void()> f) { return listeners_.Add(std::move(f)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    // The run-time listeners as a group; the scene's bindings stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void SetInteractable(bool on) { interactable = on; }
    static void Describe(TypeBuilder<Button>& t);

  private:
    Listeners<> listeners_;
};

// A horizontal slider, left = minValue. The value is kept in range (and whole
// when wholeNumbers) whatever order the scene sets the fields in.
class Slider : public Component {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Bindings onValueChanged;  // fired with the new value when a binding gives no argument

    float value() const { return Normalize(value_); }
    // Sets and, when the value changed, notifies bindings then listeners.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Normalize(v); }
    // A press or drag at a pixel position over the slider's rectangle.
    void DragTo(glm::vec2 px, const Rect& rect);

    ListenerId AddListener(std::function<void(float)> f) { return listeners_.Add(std::move(f)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    static void Describe(TypeBuilder<Slider>& t);

  private:
    float Normalize(float v) const;
    float value_ = 0.0f;
    Listeners<float> listeners_;
};

// Pointer down and up on its object's graphic (a joystick knob, a hold-to-
// sprint button). The up goes to the object that got the down, wherever the
// pointer is released.
class PointerEvents : public Component {
  public:
    Bindings onPointerDown;
    Bindings onPointerUp;

    void PointerDown();  // only while live
    void PointerUp();
    bool pressed() const { return pressed_; }

    ListenerId AddDownListener(std::function<void()> f) { return down_.Add(std::move(f)); }
    ListenerId AddUpListener(std::function<void()> f) { return up_.Add(std::move(f)); }
    bool RemoveDownListener(ListenerId id) { return down_.Remove(id); }
    bool RemoveUpListener(ListenerId id) { return up_.Remove(id); }
    void RemoveAllListeners() {
        down_.Clear();
        up_.Clear();
    }

    void OnDisable() override { pressed_ = false; }
    static void Describe(TypeBuilder<PointerEvents>& t);

  private:
    Listeners<> down_, up_;
    bool pressed_ = false;
};

// A down/up subscription to a PointerEvents that removes itself when reset,
// replaced or destroyed, so a component that listens while enabled cannot
// leave a listener behind. Bind() calls the owner's members while it lives.
class PointerSubscription {
  public:
    PointerSubscription() = default;
    PointerSubscription(PointerEvents& events, std::function<void()> down,
                        std::function<void()> up);
    ~PointerSubscription() { Reset(); }
    PointerSubscription(PointerSubscription&& o) noexcept { *this = std::move(o); }
    PointerSubscription& operator=(PointerSubscription&& o) noexcept;
    PointerSubscription(const PointerSubscription&) = delete;
    PointerSubscription& operator=(const PointerSubscription&) = delete;

    template <class T>
    static PointerSubscription Bind(PointerEvents& events, T& owner, void (T::*down)(),
                                    void (T::*up)()) {
        Ref<T> self(&owner);
        return PointerSubscription(
            events,
            [self, down] {
                if (T* t = self.get()) (t->*down)();
            },
            [self, up] {
                if (T* t = self.get()) (t->*up)();
            });
    }

    void Reset();
    bool active() const { return events_.get() != nullptr; }

  private:
    Ref<PointerEvents> events_;
    ListenerId down_ = 0, up_ = 0;
};

}  // namespace dog
