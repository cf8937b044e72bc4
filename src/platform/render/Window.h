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
// "Fire1" and "Fire2", Space "Jump", Escape is "escape"). A left click goes
// to the UI first (UiSystem pointer down/up); only clicks the UI does not take
// reach the game as mouse buttons. The left button is also touch 0, as a
// finger on a phone would be, wherever it lands.
#include <string>

namespace dog {

class World;
class SettingsStore;
class Console;

struct WindowOptions {
    std::string screenshotPath;      // set: save a PNG after `afterSeconds`, then close
    double afterSeconds = 3.0;       // s the world has stepped (unscaled) before the screenshot
    int width = 1280, height = 720;  // px, the window's starting size
    bool vsync = true;
    int msaa = 4;         // samples per pixel; 0 or 1 = none (also the fallback without it)
    int benchFrames = 0;  // > 0: time that many frames (after a warm-up), print them, close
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
