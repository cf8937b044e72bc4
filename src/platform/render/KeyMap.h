#pragma once
// Keyboard keys to the engine's key names ("a", "space", "left shift",
// "return", "escape", "up", "f1"...), the names Input and play scripts use.
#include <string_view>

#include <SDL_keycode.h>

namespace dog {

// The engine's name of a key, or empty for a key the game has no name for.
std::string_view KeyName(SDL_Keycode key);

}  // namespace dog
