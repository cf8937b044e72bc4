#pragma once
// Pointer routing and draw order of the UI: `world.System<UiSystem>()`.
//
// Draw order: root canvases by sortOrder (ties in scene order), and inside a
// canvas its objects depth-first, parents before children, siblings in order,
// so what comes later is on top. Only live graphics on enabled canvases show.
//
// A press goes to the topmost raycast-target graphic under the pointer, and
// from it to the nearest object at or above it that handles presses (a live
// Button, Slider or PointerEvents). The release goes to that same object; a
// Button there clicks when the release is over it too.
//
// A tap (play scripts, a gamepad or Escape pressing a button) is that same
// press and release at the centre of the button's rectangle, so what covers a
// button for the mouse covers it for a tap too.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/UiRect.h"
#include "platform/engine/World.h"

namespace dog {

class Graphic;

struct UiDrawItem {
    Graphic* graphic;
    Rect rect;  // px
};

class UiSystem : public WorldSystem {
  public:
    explicit UiSystem(World& world) : world_(world) {}

    // The window's size in pixels (the window keeps it current); 1280x720 headless.
    glm::vec2 screenSize() const { return screen_; }
    void SetScreenSize(glm::vec2 px) { screen_ = px; }

    // Every shown graphic, back to front.
    std::vector<UiDrawItem> Collect(glm::vec2 screen) const;
    // The topmost live raycast-target graphic under a point, or null.
    Component* HitTest(glm::vec2 px, glm::vec2 screen) const;

    // Pointer events in window pixels, on the current screen size.
    void PointerDown(glm::vec2 px);
    void PointerMove(glm::vec2 px);  // drags a pressed slider
    void PointerUp(glm::vec2 px);
    SceneObject* pressed() const { return pressed_.get(); }

    // Why a tap on the Button of `o` would not click it ("it inactive",
    // "covered by Canvas/Overlay"...), or empty when it would.
    std::string TapBlocker(const SceneObject& o) const;
    // Presses and releases at the button's centre; the blocker when it cannot.
    std::string Tap(SceneObject& o);
    // Taps the topmost reachable cancel button; false when there is none.
    bool Cancel();
    // Escape or the input manager's "Cancel" button, read once a frame.
    void AfterFrame(float dt) override;

    void OnSceneLoaded() override { pressed_.reset(); }

  private:
    SceneObject* HandlerAt(glm::vec2 px) const;

    World& world_;
    glm::vec2 screen_{1280.0f, 720.0f};
    Ref<SceneObject> pressed_;
};

}  // namespace dog
