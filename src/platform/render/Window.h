#pragma once
// Playing in a window: an SDL2 window with OpenGL 3.3 core, the 3D view of
// the main camera, the UI canvases, the OnGui GUI, sound, keyboard and mouse,
// and the developer inspector on F1. The world is stepped with real elapsed
// time (at most 0.1 s a frame).
//
//   App app(options);                      // options.headless = false
//   app.Boot("Firstloading");
//   return RunWindow(app.world(), app.store(), app.console(), WindowOptions{});
//
// Keys reach Input by their engine names (arrows and WASD make the
// "Horizontal"/"Vertical" axes, Shift sprints as "left shift", J and K hold
// "Fire1" and "Fire2", Space "Jump", Escape is "escape" and taps the screen's
// cancel button). F11 toggles fullscreen; the window resizes and the UI lays
// itself out on the new size. A gamepad presses the same keys (Gamepad.h). A left click goes
// to the UI first (UiSystem pointer down/up); only clicks the UI does not take
// reach the game as mouse buttons. The left button is also touch 0, as a
// finger on a phone would be, wherever it lands.
#include <string>
#include <vector>

namespace dog {

class World;
class SettingsStore;
class Console;

// A player's action at a set time of an unattended run (screenshots,
// benchmarks): tap the Button at an object path, or press or let go a key.
struct WindowAction {
    enum class Kind { Tap, Hold, Release };
    double at = 0;  // s of play (unscaled) after which it happens, once
    Kind kind = Kind::Tap;
    std::string target;  // object path A/B/C for a tap, else a key name ("w", "left shift")
};

struct WindowOptions {
    std::string screenshotPath;      // set: save a PNG after `afterSeconds`, then close
    double afterSeconds = 3.0;       // s the world has stepped (unscaled) before the screenshot
    int width = 1280, height = 720;  // px, the window's starting size
    bool vsync = true;
    int msaa =
        -1;  // samples per pixel; 0 or 1 = none; < 0: 4 on a GPU, edge smoothing on software GL
    float renderScale = 1.0f;  // the 3D view's size against the window's, each way (0.25 to 1)
    int benchFrames = 0;       // > 0: time that many frames (after a warm-up), print them, close
    std::vector<WindowAction> actions;  // in any order; each runs once when its time comes
    std::string title = "dogsim";
};

// Runs until the window is closed or the game quits (Application::Quit).
// Returns the exit code: 0 when played, the screenshot saved or the bench done; 1 when the
// game ended before its screenshot; 2 with a console line saying why (no
// display, no OpenGL 3.3, a screenshot that cannot be written) and how to
// run headless instead.
// Keeps no reference to its arguments after it returns.
int RunWindow(World& world, SettingsStore& store, Console& console, const WindowOptions& options);

}  // namespace dog
