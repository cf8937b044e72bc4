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
    for (const char* name : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        axes_[name].perFrame = true;
}

// ---- feeding ----

void Input::SetKey(std::string_view name, bool down) {
    std::string key = Lower(name);
    keys_[key].Set(down);
    for (auto& [buttonName, b] : buttons_)
        if (std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) Refresh(b);
}

void Input::SetMouseButton(int button, bool down) {
    SetKey(MouseKey(button), down);
}

void Input::SetButton(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    it->second.direct = down;
    Refresh(it->second);
}

void Input::Refresh(Button& b) {
    bool down = b.direct;
    for (const std::string& k : b.keys) {
        auto it = keys_.find(k);
        if (it != keys_.end() && it->second.held) down = true;
    }
    b.track.Set(down);
}

void Input::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.pending = value;
}

void Input::AddMouseDelta(glm::vec2 delta) {
    axes_["Mouse X"].pending += delta.x;
    axes_["Mouse Y"].pending += delta.y;
}

void Input::SetMousePosition(glm::vec2 px) {
    pendingMouse_ = px;
}

void Input::SetTouches(std::vector<Touch> touches) {
    pendingTouches_ = std::move(touches);
    touchesFed_ = true;
}

void Input::MapButton(std::string button, std::vector<std::string> keys) {
    for (auto& k : keys) k = Lower(k);
    Button& b = buttons_[std::move(button)];
    b.keys = std::move(keys);
    Refresh(b);
}

void Input::ReleaseAll() {
    for (auto& [name, k] : keys_) k.Set(false);
    for (auto& [name, b] : buttons_) {
        b.direct = false;
        b.track.Set(false);
    }
    for (auto& [name, a] : axes_) a.pending = 0;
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
    for (const auto& [name, b] : buttons_) out.push_back(name);
    return out;
}

// ---- the frame ----

void Input::BeginFrame() {
    for (auto& [name, k] : keys_) k.Latch();
    for (auto& [name, b] : buttons_) b.track.Latch();
    for (auto& [name, a] : axes_) {
        a.frame = a.pending;
        if (a.perFrame) a.pending = 0;
    }
    mouse_ = pendingMouse_;

    if (touchesFed_) {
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
    for (auto [axis, eased] :
         {std::pair{"Horizontal", &easedHorizontal_}, std::pair{"Vertical", &easedVertical_}}) {
        float target = KeyAxis(axis);
        if (target != 0 && *eased != 0 && (target > 0) != (*eased > 0)) *eased = 0;
        *eased = MoveTowards(*eased, target, step);
    }
}

// ---- reading ----

const Input::Track* Input::FindKey(std::string_view name) const {
    auto it = HasUpper(name) ? keys_.find(Lower(name)) : keys_.find(name);
    return it == keys_.end() ? nullptr : &it->second;
}

const Input::Track* Input::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second.track;
}

bool Input::GetKey(std::string_view name) const {
    const Track* t = FindKey(name);
    return t && t->frameHeld;
}
bool Input::GetKeyDown(std::string_view name) const {
    const Track* t = FindKey(name);
    return t && t->frameDown;
}
bool Input::GetKeyUp(std::string_view name) const {
    const Track* t = FindKey(name);
    return t && t->frameUp;
}
bool Input::GetButton(std::string_view name) const {
    const Track* t = FindButton(name);
    return t && t->frameHeld;
}
bool Input::GetButtonDown(std::string_view name) const {
    const Track* t = FindButton(name);
    return t && t->frameDown;
}
bool Input::GetButtonUp(std::string_view name) const {
    const Track* t = FindButton(name);
    return t && t->frameUp;
}
bool Input::GetMouseButton(int button) const {
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) const {
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) const {
    return GetKeyUp(MouseKey(button));
}

float Input::KeyAxis(std::string_view name) const {
    auto held = [this](std::string_view a, std::string_view b) { return GetKey(a) || GetKey(b); };
    if (name == "Horizontal")
        return (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (held("up", "w") ? 1.0f : 0.0f) - (held("down", "s") ? 1.0f : 0.0f);
    return 0;
}

float Input::GetAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end() && it->second.frame != 0) return it->second.frame;
    return KeyAxis(name);
}

float Input::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end() && it->second.frame != 0) return it->second.frame;
    if (name == "Horizontal") return easedHorizontal_;
    if (name == "Vertical") return easedVertical_;
    return 0;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        world_.console().Logf(
            "Input.GetTouch({}): only {} touches this frame; read touchCount first", index,
            touchCount());
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::anyKey() const {
    for (auto& [name, k] : keys_)
        if (k.frameHeld) return true;
    for (auto& [name, b] : buttons_)
        if (b.track.frameHeld) return true;
    return false;
}

bool Input::anyKeyDown() const {
    for (auto& [name, k] : keys_)
        if (k.frameDown) return true;
    for (auto& [name, b] : buttons_)
        if (b.track.frameDown) return true;
    return false;
}

}  // namespace dog
