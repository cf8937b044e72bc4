/*
 * Works out what is on screen and sends pointer input to it. Collect flattens the canvases into a
 * back-to-front list, HitTest reads that list from the end, and HandlerAt climbs from the graphic
 * hit to an object that takes presses. PointerDown remembers that object in pressed_ for the moves
 * and the release that follow. Tap and Cancel go through the same press and release, after
 * TapBlocker has confirmed that the click would arrive. The list is rebuilt for each query, so
 * changes made by a handler count at once.
 */
#include "platform/engine/UiSystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Input.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"

namespace dog {
namespace {

// Depth-first, parents before children: the order things are painted in.
void CollectTree(const SceneObject& o, bool isRoot, CanvasRect parent, float scale,
                 glm::vec2 screen, std::vector<UiDrawItem>& out) {
    if (!o.activeInHierarchy()) return;
    // A disabled canvas hides its whole subtree, nested canvases included.
    for (auto* c : o.GetComponents<Canvas>())
        if (!c->enabled()) return;
    CanvasRect r = parent;
    // The root keeps the full-screen rectangle it was given; an object without a RectTransform
    // takes its parent's.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && !isRoot) r = rt->Place(parent);
    Rect px = ToScreen(r, scale, screen);
    for (auto* g : o.GetComponents<Graphic>())
        if (g->live()) out.push_back({g, px});
    // Children get r, in canvas units, rather than px, or the scale would be applied again at each
    // level.
    for (auto* child : o.children()) CollectTree(*child, false, r, scale, screen, out);
}

bool HandlesPresses(const SceneObject& o) {
    for (auto& c : o.components()) {
        Component* p = c.get();
        // Only being live matters here: a button that is not interactable still takes the press
        // instead of passing it to a parent.
        if (!p->live()) continue;
        if (dynamic_cast<Button*>(p) || dynamic_cast<Slider*>(p) || dynamic_cast<PointerEvents*>(p))
            return true;
    }
    return false;
}

}  // namespace

std::vector<UiDrawItem> UiSystem::Collect(glm::vec2 screen) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.FindComponents<Canvas>())
        if (c->live() && RootCanvas(c->object()) == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiDrawItem> out;
    for (Canvas* c : roots) {
        // Layout runs in canvas units: a 1280x720 screen at scale 2 is laid out as 640x360.
        float scale = c->ScaleFactor(screen);
        CollectTree(c->object(), true, {0, 0, screen.x / scale, screen.y / scale}, scale, screen,
                    out);
    }
    return out;
}

Component* UiSystem::HitTest(glm::vec2 px, glm::vec2 screen) const {
    std::vector<UiDrawItem> items = Collect(screen);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->rect.Contains(px)) return it->graphic;
    return nullptr;
}

SceneObject* UiSystem::HandlerAt(glm::vec2 px) const {
    Component* hit = HitTest(px, screen_);
    // The search only climbs from the topmost hit. If no ancestor handles presses the result is
    // null, even when a button lies underneath.
    for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
        if (HandlesPresses(*o)) return o;
    return nullptr;
}

void UiSystem::PointerDown(glm::vec2 px) {
    SceneObject* target = HandlerAt(px);
    // Stored even when null, so a press on empty space forgets an earlier target.
    pressed_ = target;
    if (!target) return;
    Ref<SceneObject> keep(target);
    for (auto* p : target->GetComponents<PointerEvents>()) p->PointerDown();
    // A handler may have destroyed the object, and target is a raw pointer.
    if (!keep) return;
    // The press itself moves the slider to the pointer, before any drag.
    if (auto* s = target->GetComponent<Slider>()) {
        if (auto* rt = target->GetComponent<RectTransform>())
            s->DragTo(px, rt->screenRect(screen_));
    }
}

void UiSystem::PointerMove(glm::vec2 px) {
    SceneObject* target = pressed_.get();
    if (!target) return;
    if (auto* s = target->GetComponent<Slider>()) {
        if (auto* rt = target->GetComponent<RectTransform>())
            s->DragTo(px, rt->screenRect(screen_));
    }
}

void UiSystem::PointerUp(glm::vec2 px) {
    Ref<SceneObject> target = pressed_;
    // Cleared before the handlers run, so one that calls Cancel is not turned away by the press
    // now ending.
    pressed_.reset();
    if (!target) return;
    for (auto* p : target->GetComponents<PointerEvents>()) p->PointerUp();
    // Looked up after the up handlers, so a release elsewhere, or over something they have just
    // put on top, does not click.
    if (!target || HandlerAt(px) != target.get()) return;
    for (auto* b : target->GetComponents<Button>()) b->Click();
}

// The same checks, in the same order, a player's click meets: the button must
// be live and interactable on enabled canvases, and the press at its centre
// must land on it rather than on whatever is drawn over it.
std::string UiSystem::TapBlocker(const SceneObject& o) const {
    const Button* button = o.GetComponent<Button>();
    if (!button) return "no Button on it";
    if (!o.activeInHierarchy()) return "it inactive";
    if (!button->enabled()) return "its Button disabled";
    if (!button->interactable) return "it not interactable";
    for (const SceneObject* p = &o; p; p = p->parent())
        for (const Canvas* c : p->GetComponents<Canvas>())
            if (!c->enabled()) return "its Canvas on " + p->Path() + " disabled";
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return "no RectTransform on it (nothing to click on screen)";
    const Rect r = rt->screenRect(screen_);
    const glm::vec2 centre = r.center();
    SceneObject* handler = HandlerAt(centre);
    if (handler == &o) return {};
    char at[64];
    std::snprintf(at, sizeof at, " at its centre (%.0f, %.0f)", centre.x, centre.y);
    // Separates a graphic in the way from an empty spot, where nothing was hit at all.
    if (Component* hit = HitTest(centre, screen_)) return "covered by " + hit->object().Path() + at;
    return std::string("nothing taking clicks") + at + " (no raycast-target graphic)";
}

std::string UiSystem::Tap(SceneObject& o) {
    std::string blocked = TapBlocker(o);
    if (!blocked.empty()) return blocked;
    // An empty blocker means the RectTransform was found, so it can be used unchecked.
    const glm::vec2 centre = o.GetComponent<RectTransform>()->screenRect(screen_).center();
    PointerDown(centre);
    PointerUp(centre);
    return {};
}

bool UiSystem::Cancel() {
    if (pressed_) return false;  // a finger or the mouse is on a control
    std::vector<UiDrawItem> items = Collect(screen_);
    // Front to back; a button's graphic may sit on a child of it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        for (SceneObject* o = &it->graphic->object(); o; o = o->parent()) {
            const Button* b = o->GetComponent<Button>();
            // A blocked cancel button is passed over and the search goes on behind it; the first
            // reachable one ends it, so one call taps at most one button.
            if (b && b->cancel && TapBlocker(*o).empty()) return Tap(*o).empty();
        }
    }
    return false;
}

void UiSystem::AfterFrame(float) {
    // World::Step calls this after the OnFrame hooks and before delayed calls and sequences.
    if (world_.System<Input>().GetButtonDown("Cancel")) Cancel();
}

}  // namespace dog
