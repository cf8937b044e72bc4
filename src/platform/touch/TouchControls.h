#pragma once
// Touch controls: the game's own virtual axes and buttons, apart from the
// input manager's ("Horizontal", "Vertical"; "Fire1", "Fire2", "Sprint",
// "Jump", "Attack") and the touches of this frame. Reach them with
// `world.System<TouchControls>()`. On-screen controls (TouchButton,
// TouchStick) and the play script's `touch` verbs feed them.
//
// Feeding takes effect at the next frame, as with Input: a button held and
// released between two steps reads held, down and up for one frame.
//
// Keyboard fallback, so the window plays without tapping the screen: an axis
// whose virtual value is 0 reads the input manager's axis of the same name
// (arrows and WASD, eased), and a button also reads held while one of its
// keys is: Fire1 = j, Fire2 = k or space, Sprint = left/right shift, Jump = space,
// Attack = j (MapKeys changes them).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace dog {

class TouchControls : public WorldSystem {
  public:
    explicit TouchControls(World& world);

    // ---- Feeding (takes effect at the next BeginFrame) ----
    void SetAxis(std::string_view name, float value);  // clamped to -1..1; NaN reads 0
    void SetButton(std::string_view name, bool held);
    void ReleaseAll();  // every button up, every axis 0
    // The keys that also hold `button`; replaces the earlier ones.
    void MapKeys(std::string button, std::vector<std::string> keys);

    // ---- Reading (this frame) ----
    float GetAxis(std::string_view name) const;     // virtual value, else the eased key axis
    float GetAxisRaw(std::string_view name) const;  // virtual value, else -1, 0 or 1 from keys
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    int touchCount() const;
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const;

    // Names the controls know: the defaults, anything fed or mapped since.
    bool HasAxis(std::string_view name) const { return axes_.count(name) > 0; }
    bool HasButton(std::string_view name) const { return buttons_.count(name) > 0; }
    std::vector<std::string> AxisNames() const;
    std::vector<std::string> ButtonNames() const;

    void BeginFrame() override;

  private:
    struct Button {
        bool held = false, pendingDown = false, pendingUp = false;
        bool frameHeld = false, frameDown = false, frameUp = false;
        std::vector<std::string> keys;  // keyboard fallback
    };
    struct Axis {
        float pending = 0, frame = 0;
    };
    const Button* Find(std::string_view name) const;

    Input& input_;
    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
};

class TypeRegistry;
// TouchButton and TouchStick, the on-screen controls.
void RegisterTouch(TypeRegistry& registry);

}  // namespace dog
