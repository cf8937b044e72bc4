#pragma once
// Canvases and the layout of UI rectangles.
//
// A root Canvas (one with no Canvas above it) covers the whole window. Below
// it every object with a RectTransform is placed inside its parent's rectangle
// (an object without one takes its parent's rectangle as it is). Layout works
// in canvas units, y up, origin at the bottom-left of the parent, like the
// scenes are authored; the canvas scale turns units into pixels. The objects'
// Transforms play no part in UI layout.
#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiRect.h"

namespace dog {

// Disabling the component hides everything below it and stops its clicks.
class Canvas : public Component {
  public:
    int sortOrder = 0;                         // root canvases: a higher one draws on top
    glm::vec2 referenceResolution{1280, 720};  // canvas units at scale 1
    float matchWidthOrHeight = 0.5f;           // 0 scales with the width, 1 with the height

    // Pixels per canvas unit on a window of `screen` pixels.
    float ScaleFactor(glm::vec2 screen) const;

    static void Describe(TypeBuilder<Canvas>& t);
};

// A rectangle in canvas units, y up, origin bottom-left.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};  // fractions of the parent rectangle, (0,0) bottom-left
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};  // units, pivot from the anchors' reference point
    glm::vec2 size{100.0f,
                   100.0f};  // units; the full size when the anchors meet, else added to their span
    glm::vec2 pivot{0.5f};   // fraction of the own rectangle

    // This rectangle inside a parent rectangle.
    CanvasRect Place(const CanvasRect& parent) const;
    // Pixel rectangle on a window of `screen` pixels; empty when not under a canvas.
    Rect screenRect(glm::vec2 screen) const;
    // Moves the pivot to a pixel position (a knob following the finger).
    void SetScreenPosition(glm::vec2 px, glm::vec2 screen);

    static void Describe(TypeBuilder<RectTransform>& t);
};

// Where an object lies on its canvas: its rectangle and the canvas scale.
struct UiLayout {
    CanvasRect rect;
    float scale = 1;
};
// Null when the object is under no canvas.
std::optional<UiLayout> LayoutOf(const SceneObject& o, glm::vec2 screen);
Rect ToScreen(const CanvasRect& r, float scale, glm::vec2 screen);
// The outermost Canvas on the object's parent chain (itself included).
Canvas* RootCanvas(const SceneObject& o);
// No Canvas on the chain is disabled (true when there is none).
bool CanvasesEnabled(const SceneObject& o);

}  // namespace dog
