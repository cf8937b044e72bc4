#pragma once
// The game's UI pictures, drawn as vectors: there are no image files, so an
// Image's sprite name picks a shape and an optional icon.
//   "round"             a disc (joysticks, round buttons)
//   "icon-NAME"         a rounded panel with the icon
//   "round-icon-NAME"   a disc with the icon
// Any other name draws a rounded panel with a rim.
#include <string_view>

#include <glm/glm.hpp>

struct ImDrawList;

namespace dog {

struct SpriteStyle {
    bool round = false;
    std::string_view icon;  // empty: none
};

SpriteStyle ParseSprite(std::string_view sprite);

// The icons drawable by name.
bool IsUiIcon(std::string_view name);

// Draws icon `name` centred on `centre`, `size` px across, in `colour`
// (packed as ImGui packs it). Unknown names draw nothing.
void DrawUiIcon(ImDrawList& list, std::string_view name, glm::vec2 centre, float size,
                unsigned colour);

}  // namespace dog
