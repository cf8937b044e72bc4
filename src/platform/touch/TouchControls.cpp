/*
 * Keeps two sides for each virtual button and axis: a pending side that the feeding calls write at
 * any moment, and a frame side that the readers see. BeginFrame copies the first to the second and
 * clears the pending edges, so the virtual values stay the same for the whole frame. Readers try
 * the virtual value first and then fall back to Input, by the same name for an axis and by the
 * mapped keys for a button.
 */
#include "platform/touch/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchStick.h"

namespace dog {

// Input is created first so its BeginFrame (this frame's keys) runs before ours.
TouchControls::TouchControls(World& world) : input_(world.System<Input>()) {
    // Keys may be shared: "j" raises both Fire1 and Attack, and "space" both Fire2 and Jump.
    MapKeys("Fire1", {"j"});
    MapKeys("Fire2", {"k", "space"});  // the dog jumps on Fire2
    MapKeys("Sprint", {"left shift", "right shift"});
    MapKeys("Jump", {"space"});
    MapKeys("Attack", {"j"});
    // Indexing creates the entry at 0, so HasAxis and AxisNames know both axes before anything
    // feeds them.
    axes_["Horizontal"];
    axes_["Vertical"];
}

void TouchControls::SetAxis(std::string_view name, float value) {
    // Tested first because clamping does not remove a NaN.
    if (std::isnan(value)) value = 0;
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.pending = std::clamp(value, -1.0f, 1.0f);
}

void TouchControls::SetButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    Button& b = it->second;
    // Feeding the same state again raises no edge, so a caller may repeat true every frame and
    // still get a single down.
    if (b.held == held) return;
    b.held = held;
    (held ? b.pendingDown : b.pendingUp) = true;
}

void TouchControls::ReleaseAll() {
    // Goes through SetButton so that held buttons also get their up edge. The names already exist,
    // so nothing is inserted into the map during the loop.
    for (auto& [name, b] : buttons_) SetButton(name, false);
    for (auto& [name, a] : axes_) a.pending = 0;
}

void TouchControls::MapKeys(std::string button, std::vector<std::string> keys) {
    // Creates the button if it is new; for a known one only the keys change, not its held state.
    buttons_[std::move(button)].keys = std::move(keys);
}

void TouchControls::BeginFrame() {
    for (auto& [name, b] : buttons_) {
        b.frameDown = b.pendingDown;
        b.frameUp = b.pendingUp;
        b.frameHeld = b.held || b.pendingDown;  // a tap between two steps still holds one frame
        // Cleared after the copy, so an edge lasts one frame. A press and release before one step
        // give down, up and held together, and all three are false after the next step unless fed
        // again.
        b.pendingDown = b.pendingUp = false;
    }
    for (auto& [name, a] : axes_) a.frame = a.pending;
}

const TouchControls::Button* TouchControls::Find(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

float TouchControls::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    // Exactly 0 counts as no virtual input, so a centred stick leaves the keys in charge, while a
    // stick at 0.1 wins over a fully pressed key.
    if (it != axes_.end() && it->second.frame != 0) return it->second.frame;
    return input_.GetAxis(name);
}

float TouchControls::GetAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end() && it->second.frame != 0) return it->second.frame;
    return input_.GetAxisRaw(name);
}

// Virtual and key edges are or-ed: holding both and letting one go is not an "up".
bool TouchControls::GetButton(std::string_view name) const {
    const Button* b = Find(name);
    // Unlike an axis, an unknown button does not fall back to Input's button of that name; it
    // reads false.
    if (!b) return false;
    if (b->frameHeld) return true;
    return std::any_of(b->keys.begin(), b->keys.end(),
                       [&](const std::string& k) { return input_.GetKey(k); });
}

bool TouchControls::GetButtonDown(std::string_view name) const {
    const Button* b = Find(name);
    if (!b) return false;
    if (b->frameDown) return true;
    return std::any_of(b->keys.begin(), b->keys.end(),
                       [&](const std::string& k) { return input_.GetKeyDown(k); });
}

bool TouchControls::GetButtonUp(std::string_view name) const {
    const Button* b = Find(name);
    if (!b) return false;
    if (b->frameUp) return true;
    return std::any_of(b->keys.begin(), b->keys.end(),
                       [&](const std::string& k) { return input_.GetKeyUp(k); });
}

int TouchControls::touchCount() const {
    return input_.touchCount();
}
Touch TouchControls::GetTouch(int index) const {
    return input_.GetTouch(index);
}
const std::vector<Touch>& TouchControls::touches() const {
    return input_.touches();
}

std::vector<std::string> TouchControls::AxisNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, a] : axes_) out.push_back(name);
    return out;
}

std::vector<std::string> TouchControls::ButtonNames() const {
    std::vector<std::string> out;
    for (auto& [name, b] : buttons_) out.push_back(name);
    return out;
}

void RegisterTouch(TypeRegistry& registry) {
    registry.Register<TouchButton>("TouchButton");
    registry.Register<TouchStick>("TouchStick");
}

}  // namespace dog
