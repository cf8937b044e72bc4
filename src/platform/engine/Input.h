#pragma once
// Keyboard, mouse, touches and the input-manager buttons and axes, as
// components read them during a step: `world.System<Input>().GetKeyDown("e")`.
//
// The window or the play script feeds events between steps; BeginFrame turns
// what arrived since the last step into this frame's state, so every reader of
// one frame (OnFrame, delayed calls, sequences, GUI) sees the same thing and an
// edge lasts exactly one frame. A key pressed and released between two steps
// reads down, held and up in the next frame and not held in the one after.
//
// Names: keys are lower case, Unity-like ("e", "space", "left shift", "return",
// "escape", "up", "mouse 0"); buttons and axes are case-sensitive ("Fire1",
// "Jump", "Horizontal", "Mouse X"). Pixel positions have their origin at the
// top-left of the window, y down, like the GUI rectangles.
//
// Hot readers resolve a name once (`Key("space")`, `Button("Jump")`,
// `Axis("Horizontal")`) and read by handle, an array index; the by-name reads
// stay for scripts and scenes and go through a cache of every spelling seen.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/World.h"

namespace dog {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // px
    glm::vec2 deltaPosition{0.0f};  // px since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// A resolved name; valid for the life of the Input that gave it.
struct KeyHandle {
    int index = -1;
};
struct ButtonHandle {
    int index = -1;
};
struct AxisHandle {
    int index = -1;
};

class Input : public WorldSystem {
  public:
    explicit Input(World& world);

    // ---- Feeding (between steps; takes effect at the next BeginFrame) ----
    void SetKey(std::string_view name, bool down);
    void SetMouseButton(int button, bool down);  // also the key "mouse N"
    // Drives an input-manager button directly, beside the keys mapped to it.
    void SetButton(std::string_view name, bool down);
    // An axis value, -1..1 for the movement axes; "Mouse X"/"Mouse Y" are
    // per-frame deltas and fall back to 0 after the frame that read them.
    void SetAxis(std::string_view name, float value);
    void AddMouseDelta(glm::vec2 delta);  // sums into "Mouse X"/"Mouse Y" (y up)
    void SetMousePosition(glm::vec2 px);
    // The touches of the next frame. Until the next call each later frame
    // continues them: began and moved become stationary, ended ones go away.
    void SetTouches(std::vector<Touch> touches);
    // Which keys hold a button (defaults: Fire1 = left ctrl, mouse 0; Fire2 =
    // left alt, mouse 1; Fire3 = left shift, mouse 2; Jump = space; Submit =
    // return, enter; Cancel = escape).
    void MapButton(std::string button, std::vector<std::string> keys);
    // Every key and button up, axes 0 (the window lost focus).
    void ReleaseAll();
    // The key names there are (what the window feeds), and the buttons mapped so far,
    // so a script or a tool can refuse a misspelt name rather than wait on it forever.
    static bool IsKeyName(std::string_view name);
    static std::vector<std::string> KeyNames();
    // Mapped, fed or read by the game so far.
    bool HasButton(std::string_view name) const { return buttonNames_.count(name) > 0; }
    std::vector<std::string> ButtonNames() const;

    // ---- Resolving names (once; a name never fed reads as up or 0) ----
    KeyHandle Key(std::string_view name) const;  // any case
    ButtonHandle Button(std::string_view name) const;
    AxisHandle Axis(std::string_view name) const;

    // ---- Reading (this frame's state) ----
    bool GetKey(KeyHandle k) const { return keys_[Slot(k.index)].frameHeld; }
    bool GetKeyDown(KeyHandle k) const { return keys_[Slot(k.index)].frameDown; }
    bool GetKeyUp(KeyHandle k) const { return keys_[Slot(k.index)].frameUp; }
    bool GetButton(ButtonHandle b) const { return buttons_[Slot(b.index)].track.frameHeld; }
    bool GetButtonDown(ButtonHandle b) const { return buttons_[Slot(b.index)].track.frameDown; }
    bool GetButtonUp(ButtonHandle b) const { return buttons_[Slot(b.index)].track.frameUp; }
    float GetAxis(AxisHandle a) const;
    float GetAxisRaw(AxisHandle a) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // A set value wins; else "Horizontal" and "Vertical" come from the arrow
    // and WASD keys, eased in GetAxis (3 units per second, snapping through 0).
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    glm::vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;  // a default touch (and a console line) when out of range
    const std::vector<Touch>& touches() const { return touches_; }
    bool anyKey() const;      // any key, mouse button or button held
    bool anyKeyDown() const;  // ... went down this frame

    // ---- Cursor (the window applies it) ----
    void SetCursorLocked(bool on) { cursorLocked_ = on; }
    bool cursorLocked() const { return cursorLocked_; }
    void SetCursorVisible(bool on) { cursorVisible_ = on; }
    bool cursorVisible() const { return cursorVisible_; }

    void BeginFrame() override;

  private:
    // One key or button: its state as fed, the edges since the last step, and
    // the state of the current frame.
    struct Track {
        bool held = false, pendingDown = false, pendingUp = false;
        bool frameHeld = false, frameDown = false, frameUp = false;
        void Set(bool down);
        void Latch();
    };
    struct ButtonState {
        Track track;
        bool direct = false;    // SetButton
        std::vector<int> keys;  // key slots that hold it
    };
    enum class Eased : unsigned char { None, Horizontal, Vertical };
    struct AxisState {
        float pending = 0, frame = 0;
        bool perFrame = false;  // a delta: back to 0 after one frame
        Eased eased = Eased::None;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Names = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
    void Refresh(ButtonState& b);
    float KeyAxis(Eased axis) const;  // -1, 0, 1 from the keys

    World& world_;
    // Slots are made on first mention, reads included (so they are mutable):
    // a handle then stays good when the name is fed later.
    mutable std::vector<Track> keys_;
    mutable std::vector<ButtonState> buttons_;
    mutable std::vector<AxisState> axes_;
    mutable Names keyNames_, buttonNames_, axisNames_;  // every spelling asked for
    KeyHandle arrows_[4], wasd_[4];                     // right, left, up, down
    KeyHandle mouseKeys_[3];
    AxisHandle horizontal_, vertical_;
    float easedHorizontal_ = 0, easedVertical_ = 0;
    glm::vec2 pendingMouse_{0.0f}, mouse_{0.0f};
    std::vector<Touch> pendingTouches_, touches_;
    bool touchesFed_ = false;
    bool cursorLocked_ = false, cursorVisible_ = true;
};

}  // namespace dog
