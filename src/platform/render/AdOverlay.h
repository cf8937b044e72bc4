#pragma once
// What the ad SDKs put on the screen, drawn over the game: banners and medium
// rectangles at their places, a full-screen ad with its close button, and the
// Android toasts. A full-screen ad takes every click: its close button closes
// it, anywhere else is a click on the ad; a click on a banner opens its page.
#include <glm/glm.hpp>

#include "platform/engine/UiRect.h"

struct ImDrawList;

namespace dog {

class World;
struct StagedAd;
struct UiFonts;

// Where an ad stands, in px: SDK units are density-independent, a screen
// being 400 of them tall.
Rect AdScreenRect(const StagedAd& ad, glm::vec2 screen);
// The close button of a full-screen ad.
Rect AdCloseButton(glm::vec2 screen);

class AdOverlay {
  public:
    void Draw(World& world, ImDrawList& list, const UiFonts& fonts, glm::vec2 screen);
    // A left press at `at` (px); true when an ad took it.
    bool Press(World& world, glm::vec2 at, glm::vec2 screen);
};

}  // namespace dog
