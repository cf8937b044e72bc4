/*
 * Computes where UI objects lie in the window. LayoutOf finds the outermost canvas, takes its
 * scale and walks down from it to the object, letting each RectTransform place itself in the
 * rectangle above; ToScreen then turns the result into pixels. Nothing is cached, so each query
 * walks the parent chain again and sees current values.
 */
#include "platform/engine/UiCanvas.h"

#include <cmath>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace dog {

// Scales with the window the way the scenes were laid out: a blend, in log
// space, of the width and height ratios to the reference resolution.
float Canvas::ScaleFactor(glm::vec2 screen) const {
    // A minimised window or an unset reference has no usable ratio; 1 avoids the logarithm of zero
    // and gives callers a scale they can divide by.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    // On a 2560x720 window with a 1280x720 reference, lw is 1 and lh is 0: a match of 0 gives
    // scale 2, 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// With the default fields in a 1280x720 parent the pivot lands at (640, 360), giving {590, 310,
// 100, 100}. With anchors (0,0) to (1,1) and size (-20, -20) it fills the parent less a margin of
// 10 on each side.
CanvasRect RectTransform::Place(const CanvasRect& parent) const {
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
    float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::screenRect(glm::vec2 screen) const {
    auto layout = LayoutOf(object(), screen);
    return layout ? ToScreen(layout->rect, layout->scale, screen) : Rect{};
}

void RectTransform::SetScreenPosition(glm::vec2 px, glm::vec2 screen) {
    SceneObject* parent = object().parent();
    auto layout = parent ? LayoutOf(*parent, screen) : std::nullopt;
    if (!layout) return;  // not under a canvas: nothing to place against
    const CanvasRect& p = layout->rect;
    // Inverts Place for the pivot: pixels become units and y is flipped, then the anchor reference
    // point is subtracted. At scale 1 in a 1280x720 window, pixel (700, 100) becomes (700, 620),
    // and centred anchors directly under the root give (60, 260).
    glm::vec2 wanted{px.x / layout->scale, (screen.y - px.y) / layout->scale};
    glm::vec2 a0{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
    glm::vec2 a1{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
    anchoredPosition = wanted - (a0 + (a1 - a0) * pivot);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("size", &RectTransform::size)
        .Field("pivot", &RectTransform::pivot);
}

// Does not stop at the first hit: later finds overwrite earlier ones, so the topmost canvas wins.
Canvas* RootCanvas(const SceneObject& o) {
    Canvas* root = nullptr;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

bool CanvasesEnabled(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* c : p->GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

std::optional<UiLayout> LayoutOf(const SceneObject& o, glm::vec2 screen) {
    Canvas* root = RootCanvas(o);
    if (!root) return std::nullopt;
    float scale = root->ScaleFactor(screen);
    std::vector<const SceneObject*> chain;  // o up to, not including, the root canvas's object
    // Ends because the root was found on this same chain. A RectTransform on the root canvas's own
    // object is thus ignored.
    for (const SceneObject* p = &o; p != &root->object(); p = p->parent()) chain.push_back(p);
    CanvasRect r{0, 0, screen.x / scale, screen.y / scale};
    // Runs from the top down, as each rectangle needs its parent's finished one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* rt = (*it)->GetComponent<RectTransform>()) r = rt->Place(r);
    return UiLayout{r, scale};
}

Rect ToScreen(const CanvasRect& r, float scale, glm::vec2 screen) {
    // The flipped y is the rectangle's top edge, measured down from the window's top: {0, 0, 100,
    // 50} at scale 2 in a window 720 high gives {0, 620, 200, 100}.
    return {r.x * scale, screen.y - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

}  // namespace dog
