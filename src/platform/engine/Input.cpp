/*
 * Turns key, mouse, button, axis and touch events fed between steps into one fixed state per
 * frame. Names resolve to indices into slot vectors that grow on first mention, so an index stays
 * good where a pointer into the vector might not. Feeding calls write pending values, and Refresh
 * folds the keys mapped to a button into that button's own state. BeginFrame latches keys and
 * buttons, takes over axes, mouse position and touches, and last eases the two movement axes from
 * the keys just latched. The Get calls read only the result.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace dog {
namespace {

constexpr float kAxisRate = 3.0f;  // units per second for the eased key axes

bool HasUpper(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isupper(c); });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string MouseKey(int button) {
    return "mouse " + std::to_string(button);
}

// Letters and digits are their own name; these are the rest the window knows.
constexpr std::string_view kNamedKeys[] = {
    "space",     "return",  "enter",      "escape",      "backspace", "tab",        "delete",
    "insert",    "home",    "end",        "page up",     "page down", "up",         "down",
    "left",      "right",   "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
    "right alt", "f1",      "f2",         "f3",          "f4",        "f5",         "f6",
    "f7",        "f8",      "f9",         "f10",         "f11",       "f12",        "-",
    "=",         "[",       "]",          ";",           "'",         ",",          ".",
    "/",         "\\",      "`",          "[0]",         "[1]",       "[2]",        "[3]",
    "[4]",       "[5]",     "[6]",        "[7]",         "[8]",       "[9]",        "mouse 0",
    "mouse 1",   "mouse 2", "mouse 3",    "mouse 4",
};

float MoveTowards(float from, float to, float step) {
    // Landing exactly on the target when it is within one step keeps the value from overshooting
    // and swinging around it.
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

// Only changes count: a repeated "down" from key repeat is not a new press.
void Input::Track::Set(bool down) {
    if (down == held) return;
    held = down;
    (down ? pendingDown : pendingUp) = true;
}

// A press that came and went between two steps still holds for one frame.
void Input::Track::Latch() {
    frameDown = pendingDown;
    frameUp = pendingUp;
    // A tap leaves held false but pendingDown true, so this is what makes it read as held for its
    // one frame.
    frameHeld = held || pendingDown;
    pendingDown = pendingUp = false;
}

Input::Input(World& world) : world_(world) {
    MapButton("Fire1", {"left ctrl", "mouse 0"});
    MapButton("Fire2", {"left alt", "mouse 1"});
    MapButton("Fire3", {"left shift", "mouse 2"});
    MapButton("Jump", {"space"});
    MapButton("Submit", {"return", "enter"});
    MapButton("Cancel", {"escape"});
    // These three are deltas: BeginFrame zeroes their pending value after copying it, while other
    // axes keep theirs until it is set again.
    for (const char* name : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        axes_[Slot(Axis(name).index)].perFrame = true;
    horizontal_ = Axis("Horizontal");
    vertical_ = Axis("Vertical");
    axes_[Slot(horizontal_.index)].eased = Eased::Horizontal;
    axes_[Slot(vertical_.index)].eased = Eased::Vertical;
    const char* arrows[] = {"right", "left", "up", "down"};
    const char* wasd[] = {"d", "a", "w", "s"};
    // The order right, left, up, down is what KeyAxis relies on when it indexes both arrays with 0
    // to 3.
    for (int i = 0; i < 4; ++i) {
        arrows_[i] = Key(arrows[i]);
        wasd_[i] = Key(wasd[i]);
    }
    for (int i = 0; i < 3; ++i) mouseKeys_[i] = Key(MouseKey(i));
}

// ---- names ----

// A spelling seen once is found by one hash lookup after; keys of any case
// share the lower-case key's slot.
KeyHandle Input::Key(std::string_view name) const {
    if (auto it = keyNames_.find(name); it != keyNames_.end()) return {it->second};
    int index;
    if (HasUpper(name)) {
        // The recursion makes or finds the lower-case slot, and the spelling asked for is then
        // stored beside it. Asking for "Space" first thus creates "space", and both names map to
        // one index.
        index = Key(Lower(name)).index;
    } else {
        index = static_cast<int>(keys_.size());
        keys_.emplace_back();
    }
    keyNames_.emplace(std::string(name), index);
    return {index};
}

// No case folding here, unlike Key: "jump" and "Jump" are two buttons with separate slots.
ButtonHandle Input::Button(std::string_view name) const {
    if (auto it = buttonNames_.find(name); it != buttonNames_.end()) return {it->second};
    int index = static_cast<int>(buttons_.size());
    buttons_.emplace_back();
    buttonNames_.emplace(std::string(name), index);
    return {index};
}

AxisHandle Input::Axis(std::string_view name) const {
    if (auto it = axisNames_.find(name); it != axisNames_.end()) return {it->second};
    int index = static_cast<int>(axes_.size());
    axes_.emplace_back();
    axisNames_.emplace(std::string(name), index);
    return {index};
}

// ---- feeding ----

void Input::SetKey(std::string_view name, bool down) {
    int key = Key(name).index;
    // The key must change before the buttons are refreshed, since Refresh works out each button
    // from the held state of its keys.
    keys_[Slot(key)].Set(down);
    for (auto& b : buttons_)
        if (std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) Refresh(b);
}

void Input::SetMouseButton(int button, bool down) {
    SetKey(MouseKey(button), down);
}

void Input::SetButton(std::string_view name, bool down) {
    ButtonState& b = buttons_[Slot(Button(name).index)];
    b.direct = down;
    Refresh(b);
}

// A button is down while SetButton holds it or at least one mapped key is held. With left ctrl and
// mouse 0 both holding Fire1, letting go of mouse 0 leaves it down and makes no up edge; only the
// last release does.
void Input::Refresh(ButtonState& b) {
    bool down = b.direct;
    for (int k : b.keys)
        if (keys_[Slot(k)].held) down = true;
    b.track.Set(down);
}

void Input::SetAxis(std::string_view name, float value) {
    axes_[Slot(Axis(name).index)].pending = value;
}

void Input::AddMouseDelta(glm::vec2 delta) {
    axes_[Slot(Axis("Mouse X").index)].pending += delta.x;
    axes_[Slot(Axis("Mouse Y").index)].pending += delta.y;
}

void Input::SetMousePosition(glm::vec2 px) {
    pendingMouse_ = px;
}

void Input::SetTouches(std::vector<Touch> touches) {
    pendingTouches_ = std::move(touches);
    // The flag tells an empty list that was fed, which removes the touches, from no call at all,
    // which lets them continue.
    touchesFed_ = true;
}

void Input::MapButton(std::string button, std::vector<std::string> keys) {
    std::vector<int> slots;
    for (auto& k : keys) slots.push_back(Key(k).index);
    ButtonState& b = buttons_[Slot(Button(button).index)];
    // Replaces the button's earlier keys rather than adding to them. The Refresh that follows
    // makes a key already held count at once, and releases the button if only a dropped key was
    // holding it.
    b.keys = std::move(slots);
    Refresh(b);
}

// Goes through Track::Set, so whatever was held gives an ordinary up edge in the next frame.
// Touches simply vanish then, without an Ended phase, and the eased axes glide back to 0 instead
// of jumping.
void Input::ReleaseAll() {
    for (auto& k : keys_) k.Set(false);
    for (auto& b : buttons_) {
        b.direct = false;
        b.track.Set(false);
    }
    for (auto& a : axes_) a.pending = 0;
    SetTouches({});
}

bool Input::IsKeyName(std::string_view name) {
    const std::string key = Lower(name);
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return true;
    return std::find(std::begin(kNamedKeys), std::end(kNamedKeys), key) != std::end(kNamedKeys);
}

std::vector<std::string> Input::KeyNames() {
    std::vector<std::string> out;
    for (char c = 'a'; c <= 'z'; ++c) out.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) out.emplace_back(1, c);
    out.insert(out.end(), std::begin(kNamedKeys), std::end(kNamedKeys));
    return out;
}

std::vector<std::string> Input::ButtonNames() const {
    std::vector<std::string> out;
    for (const auto& [name, index] : buttonNames_) out.push_back(name);
    // The hash map has no dependable order; sorting gives callers the same list for the same
    // names.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- the frame ----

void Input::BeginFrame() {
    // Keys are latched before the easing below, because KeyAxis reads their frame state; the other
    // way round the axes would lag a frame behind the keys.
    for (auto& k : keys_) k.Latch();
    for (auto& b : buttons_) b.track.Latch();
    for (auto& a : axes_) {
        a.frame = a.pending;
        if (a.perFrame) a.pending = 0;
    }
    mouse_ = pendingMouse_;

    if (touchesFed_) {
        // A fed list replaces the current one whole, so a finger missing from it is gone in this
        // frame.
        touches_ = std::move(pendingTouches_);
        pendingTouches_.clear();
        touchesFed_ = false;
    } else {
        // A finger that is not reported again stays where it was.
        std::erase_if(touches_, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {0, 0};
        }
    }

    // Eased key axes: toward the keys' value; reversing snaps through 0 first.
    float step = kAxisRate * world_.time().unscaledDeltaTime();
    for (auto [axis, eased] : {std::pair{Eased::Horizontal, &easedHorizontal_},
                               std::pair{Eased::Vertical, &easedVertical_}}) {
        float target = KeyAxis(axis);
        // With 0.02 s frames a step is 0.06, so a full press climbs from 0 to 1 in 17 frames.
        // Reversing from -0.6 to a target of 1 starts at 0 and gives 0.06 in the same frame, not
        // -0.54.
        if (target != 0 && *eased != 0 && (target > 0) != (*eased > 0)) *eased = 0;
        *eased = MoveTowards(*eased, target, step);
    }
}

// ---- reading ----

bool Input::GetKey(std::string_view name) const {
    return GetKey(Key(name));
}
bool Input::GetKeyDown(std::string_view name) const {
    return GetKeyDown(Key(name));
}
bool Input::GetKeyUp(std::string_view name) const {
    return GetKeyUp(Key(name));
}
bool Input::GetButton(std::string_view name) const {
    return GetButton(Button(name));
}
bool Input::GetButtonDown(std::string_view name) const {
    return GetButtonDown(Button(name));
}
bool Input::GetButtonUp(std::string_view name) const {
    return GetButtonUp(Button(name));
}
bool Input::GetMouseButton(int button) const {
    // The three common buttons use handles resolved in the constructor, which spares building and
    // hashing a "mouse N" string on each read.
    if (button >= 0 && button < 3) return GetKey(mouseKeys_[button]);
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) const {
    if (button >= 0 && button < 3) return GetKeyDown(mouseKeys_[button]);
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) const {
    if (button >= 0 && button < 3) return GetKeyUp(mouseKeys_[button]);
    return GetKeyUp(MouseKey(button));
}

// Opposite keys held together cancel to 0, while an arrow and its WASD twin still count as 1, not
// 2.
float Input::KeyAxis(Eased axis) const {
    auto held = [this](int i) { return GetKey(arrows_[i]) || GetKey(wasd_[i]); };
    if (axis == Eased::Horizontal) return (held(0) ? 1.0f : 0.0f) - (held(1) ? 1.0f : 0.0f);
    if (axis == Eased::Vertical) return (held(2) ? 1.0f : 0.0f) - (held(3) ? 1.0f : 0.0f);
    return 0;
}

float Input::GetAxisRaw(AxisHandle h) const {
    const AxisState& a = axes_[Slot(h.index)];
    // A stored 0 counts as no value, so feeding 0 hands the movement axes back to the keys. Axes
    // with no easing get 0 from KeyAxis.
    if (a.frame != 0) return a.frame;
    return KeyAxis(a.eased);
}

float Input::GetAxis(AxisHandle h) const {
    const AxisState& a = axes_[Slot(h.index)];
    if (a.frame != 0) return a.frame;
    if (a.eased == Eased::Horizontal) return easedHorizontal_;
    if (a.eased == Eased::Vertical) return easedVertical_;
    return 0;
}

float Input::GetAxisRaw(std::string_view name) const {
    return GetAxisRaw(Axis(name));
}

float Input::GetAxis(std::string_view name) const {
    return GetAxis(Axis(name));
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        world_.console().Logf(
            "Input.GetTouch({}): only {} touches this frame; read touchCount first", index,
            touchCount());
        // The default touch has finger 0 and phase Began, so it looks like a fresh one; callers
        // should bound the index by touchCount.
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::anyKey() const {
    for (auto& k : keys_)
        if (k.frameHeld) return true;
    // Buttons are scanned as well as keys because SetButton can hold one with no key down.
    for (auto& b : buttons_)
        if (b.track.frameHeld) return true;
    return false;
}

bool Input::anyKeyDown() const {
    for (auto& k : keys_)
        if (k.frameDown) return true;
    for (auto& b : buttons_)
        if (b.track.frameDown) return true;
    return false;
}

}  // namespace dog
