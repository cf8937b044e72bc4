#include "platform/render/Gamepad.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace dog {

std::string_view GamepadKey(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "space";
        case SDL_CONTROLLER_BUTTON_X:
            return "j";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            return "escape";
        case SDL_CONTROLLER_BUTTON_Y:
            return "e";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "left shift";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        default:
            return {};
    }
}

// Worn sticks rest a little off centre; past the dead zone the output starts
// from 0 again so there is no jump at its edge.
glm::vec2 StickAxes(int x, int y) {
    constexpr float kDeadZone = 0.2f;
    glm::vec2 v(std::max(x, -32767) / 32767.0f, -std::max(y, -32767) / 32767.0f);
    const float length = glm::length(v);
    if (length <= kDeadZone) return {0, 0};
    const float scaled = std::min((length - kDeadZone) / (1 - kDeadZone), 1.0f);
    return v / length * scaled;
}

}  // namespace dog
