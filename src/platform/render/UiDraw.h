#pragma once
// Draws the UI canvases from their widgets into a Dear ImGui draw list:
// images (plain, sprite panels, fills), texts, highlights, the button
// states and slider knobs, in UiSystem::Collect order (back to front).
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiRect.h"

struct ImDrawList;
struct ImFont;

namespace dog {

class World;

// The UI typeface baked at a few sizes; text picks the nearest one at or
// above the size it is drawn at, so it is scaled down, never blown up.
struct UiFonts {
    static constexpr int kSizes = 3;
    static constexpr float kPixels[kSizes] = {18.0f, 36.0f, 72.0f};
    ImFont* fonts[kSizes] = {};  // null: ImGui's default font
    ImFont* For(float px) const;
};

// Text wrapped at the rectangle's width (when it has one), each line placed
// by the anchor; `size` in px.
void DrawUiText(ImDrawList& list, ImFont* font, float size, const Rect& r, std::string_view text,
                TextAnchor anchor, glm::vec4 color);

// The part of a rectangle a horizontal or vertical fill covers (pixel
// rectangles, y down): origin 0 is left or bottom, 1 right or top.
Rect LinearFill(const Rect& r, FillMethod method, int origin, float amount);

class UiRenderer {
  public:
    // `mouse` in px, for the hover state.
    void Draw(World& world, ImDrawList& list, const UiFonts& fonts, glm::vec2 screen,
              glm::vec2 mouse);
};

}  // namespace dog
