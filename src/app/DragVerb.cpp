// `drag PATH to FRACTION`: a finger on a slider. It presses where the knob is,
// slides along the track to FRACTION of it (0 the left end, 1 the right) and
// lets go, all through the UI's pointer routing, so a slider that is hidden,
// covered or on a disabled canvas does not move, as for a player.
#include <algorithm>
#include <cstdio>

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/PlayVerbs.h"
#include "app/ScriptRunner.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiSystem.h"
#include "platform/engine/World.h"

namespace dog {

namespace {

constexpr int kDragSteps = 8;  // pointer moves between the press and the release

std::string Shown(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

void Drag(ScriptRunner& r, const Command& c) {
    r.RequireStarted(c);
    World& world = r.app().world();
    const std::string expected = "a slider at " + c.path + " dragged to " + Shown(c.value.f);
    SceneObject* o = r.FindObject(c.path);
    if (!o) return r.Check(c, false, expected, "no object at that path");
    auto* slider = o->GetComponent<Slider>();
    auto* rt = o->GetComponent<RectTransform>();
    if (!slider) return r.Check(c, false, expected, "no Slider on it");
    if (!rt) return r.Check(c, false, expected, "no RectTransform on it (nothing on screen)");
    if (!o->activeInHierarchy()) return r.Check(c, false, expected, "it inactive");
    if (!slider->interactable) return r.Check(c, false, expected, "it not interactable");

    UiSystem& ui = world.System<UiSystem>();
    const Rect rect = rt->screenRect(ui.screenSize());
    const float span = slider->maxValue - slider->minValue;
    const float knob = span != 0 ? (slider->value() - slider->minValue) / span : 0;
    auto at = [&](float f) {
        return glm::vec2(rect.x + std::clamp(f, 0.0f, 1.0f) * rect.w, rect.center().y);
    };
    // The finger lands on the knob, half a pixel inside the track at its ends.
    glm::vec2 press = at(knob);
    press.x = std::clamp(press.x, rect.x + 0.5f, rect.x + std::max(rect.w - 0.5f, 0.5f));
    ui.PointerDown(press);
    if (ui.pressed() != o) {
        ui.PointerUp(press);
        Component* hit = ui.HitTest(press, ui.screenSize());
        return r.Check(c, false, expected,
                       hit ? "covered by " + hit->object().Path()
                           : "nothing taking the press (its canvas off or no graphic)");
    }
    const float to = static_cast<float>(c.value.f);
    for (int i = 1; i <= kDragSteps; ++i)
        ui.PointerMove(at(knob + (to - knob) * static_cast<float>(i) / kDragSteps));
    ui.PointerUp(at(to));
    r.Check(c, true, expected, "value " + Shown(slider->value()));
}

}  // namespace

void AddDragVerb(PlayVerbs& verbs) {
    verbs.Add({"drag", "drag PATH to FRACTION (0 the slider's left end .. 1 its right end)",
               [](ScriptLine& l, Command& c) {
                   c.path = l.Word("a slider's object path");
                   l.OneOf("to", {"to"});
                   c.value.kind = ScriptValue::Kind::Float;
                   c.value.f = l.Number("a fraction of the track");
                   if (c.value.f < 0 || c.value.f > 1)
                       throw ScriptLineError("drag: the fraction is 0 (left end) to 1 (right end)");
               },
               Drag});
}

}  // namespace dog
