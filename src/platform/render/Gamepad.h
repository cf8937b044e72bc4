#pragma once
// A gamepad (SDL game controller) plays like the keyboard: each button presses
// the key it stands for, so every control the keys reach (the touch controls'
// keyboard fallback, Escape's cancel button) takes the pad too, and the left
// stick sets the input manager's "Horizontal"/"Vertical" axes.
//
//   A jump (space)   X bite (j)   B back (escape)   Start pause (escape)
//   Y "e"   shoulders and the right trigger run (left shift)   d-pad the arrows
#include <string_view>

#include <SDL_gamecontroller.h>
#include <glm/vec2.hpp>

namespace dog {

// The engine key a pad button presses, or empty for one the game does not use.
std::string_view GamepadKey(SDL_GameControllerButton button);

// Stick position (SDL's -32768..32767 per axis, y down) as axes -1..1, y up,
// with a round dead zone so a resting stick reads exactly 0.
glm::vec2 StickAxes(int x, int y);

// A trigger (0..32767) is held past half its travel.
inline bool TriggerHeld(int value) {
    return value > 16384;
}

}  // namespace dog
