#include "platform/render/UiDraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Ui.h"

namespace dog {
namespace {

ImU32 Colour(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f;
    return IM_COL32(std::lround(c.r), std::lround(c.g), std::lround(c.b), std::lround(c.a));
}

ImVec2 V(float x, float y) {
    return ImVec2(x, y);
}

// Radial fills turn clockwise on screen from a start that depends on the
// origin; the fan is clipped to the image's rectangle.
void RadialFill(ImDrawList& list, const Rect& r, FillMethod method, int origin, float amount,
                ImU32 col) {
    const float pi = glm::pi<float>();
    origin = ((origin % 4) + 4) % 4;
    glm::vec2 pivot = r.center();
    float start = 0, sweep = 0;
    if (method == FillMethod::Radial360) {
        // bottom, right, top, left (y is down, so +pi/2 points down)
        const float starts[] = {pi / 2, 0, -pi / 2, pi};
        start = starts[origin];
        sweep = 2 * pi * amount;
    } else if (method == FillMethod::Radial180) {
        // pivot on the bottom, left, top or right edge
        const glm::vec2 pivots[] = {{r.x + r.w / 2, r.y + r.h},
                                    {r.x, r.y + r.h / 2},
                                    {r.x + r.w / 2, r.y},
                                    {r.x + r.w, r.y + r.h / 2}};
        pivot = pivots[origin];
        start = pi + static_cast<float>(origin) * pi / 2;
        sweep = pi * amount;
    } else {
        // pivot in the bottom-left, top-left, top-right or bottom-right corner
        const glm::vec2 pivots[] = {
            {r.x, r.y + r.h}, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
        pivot = pivots[origin];
        start = 1.5f * pi + static_cast<float>(origin) * pi / 2;
        sweep = 0.5f * pi * amount;
    }
    const float radius = r.w + r.h;
    const int steps = std::max(2, static_cast<int>(sweep / (pi / 48)));
    list.PushClipRect(V(r.x, r.y), V(r.x + r.w, r.y + r.h), true);
    ImVec2 c = V(pivot.x, pivot.y);
    ImVec2 prev = V(pivot.x + radius * std::cos(start), pivot.y + radius * std::sin(start));
    for (int i = 1; i <= steps; ++i) {
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        ImVec2 p = V(pivot.x + radius * std::cos(a), pivot.y + radius * std::sin(a));
        list.AddTriangleFilled(c, prev, p, col);
        prev = p;
    }
    list.PopClipRect();
}

glm::vec4 Tint(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

ImFont* UiFonts::For(float px) const {
    for (int i = 0; i < kSizes; ++i)
        if (fonts[i] && (px <= kPixels[i] || i == kSizes - 1)) return fonts[i];
    return nullptr;
}

Rect LinearFill(const Rect& r, FillMethod method, int origin, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    Rect f = r;
    if (method == FillMethod::Horizontal) {
        f.w = r.w * amount;
        if (origin == 1) f.x = r.x + r.w - f.w;
    } else {
        f.h = r.h * amount;
        if (origin != 1) f.y = r.y + r.h - f.h;  // from the bottom up
    }
    return f;
}

void DrawUiText(ImDrawList& list, ImFont* font, float size, const Rect& r, std::string_view text,
                TextAnchor anchor, glm::vec4 color) {
    if (text.empty() || color.a <= 0 || size <= 0) return;
    if (!font) font = ImGui::GetFont();
    const char* begin = text.data();
    const char* end = begin + text.size();
    const float scale = size / font->FontSize;
    const float wrap = r.w > 0 ? r.w : FLT_MAX;
    // Break into lines the way ImGui wraps, then place each one.
    struct Line {
        const char* b;
        const char* e;
        float w;
    };
    Line lines[64];
    int n = 0;
    for (const char* s = begin; s < end && n < 64;) {
        const char* e = font->CalcWordWrapPositionA(scale, s, end, wrap);
        if (e == s) {  // one glyph wider than the box: take it anyway
            e = s + 1;
            while (e < end && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
        }
        const char* shown = e;
        while (shown > s && (shown[-1] == ' ' || shown[-1] == '\n' || shown[-1] == '\r')) --shown;
        lines[n++] = {s, shown, font->CalcTextSizeA(size, FLT_MAX, 0, s, shown).x};
        s = e;
        while (s < end && (*s == ' ' || *s == '\r')) ++s;
        if (s < end && *s == '\n') ++s;
    }
    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(n);
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) * 0.5f : r.y + r.h - total;
    const ImU32 c = Colour(color);
    for (int i = 0; i < n; ++i, y += lineHeight) {
        float x = col == 0   ? r.x
                  : col == 1 ? r.x + (r.w - lines[i].w) * 0.5f
                             : r.x + r.w - lines[i].w;
        list.AddText(font, size, V(std::round(x), std::round(y)), c, lines[i].b, lines[i].e);
    }
}

void UiRenderer::Draw(World& world, ImDrawList& list, const UiFonts& fonts, glm::vec2 screen,
                      glm::vec2 mouse) {
    UiSystem& ui = world.System<UiSystem>();
    const SceneObject* pressed = ui.pressed();
    for (const UiDrawItem& item : ui.Collect(screen)) {
        Graphic* g = item.graphic;
        const SceneObject& o = g->object();
        const Rect& r = item.rect;
        glm::vec4 color = g->color;

        if (auto* image = dynamic_cast<Image*>(g)) {
            // A button tints its own image: brighter under the pointer,
            // darker while pressed, greyed out when it cannot be clicked.
            if (auto* b = o.GetComponent<Button>(); b && b->live()) {
                if (!b->clickable())
                    color = Tint(color, 0.78f) * glm::vec4(1, 1, 1, 0.5f);
                else if (pressed == &o)
                    color = Tint(color, 0.78f);
                else if (r.Contains(mouse))
                    color = glm::min(Tint(color, 1.12f) + glm::vec4(0.04f, 0.04f, 0.04f, 0),
                                     glm::vec4(1.0f));
            }
            if (color.a > 0) {
                const ImU32 c = Colour(color);
                const bool sprite = !image->sprite.empty();
                const float rounding = sprite ? std::min(std::min(r.w, r.h) * 0.18f, 18.0f) : 0.0f;
                // Every image shows its fill amount; a Simple one fills sideways.
                const float amount = image->fillAmount();
                const FillMethod method = image->imageType == ImageType::Filled
                                              ? image->fillMethod
                                              : FillMethod::Horizontal;
                if (amount < 1.0f) {
                    if (amount > 0) {
                        if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
                            Rect f = LinearFill(r, method, image->fillOrigin, amount);
                            list.AddRectFilled(V(f.x, f.y), V(f.x + f.w, f.y + f.h), c, rounding);
                        } else {
                            RadialFill(list, r, method, image->fillOrigin, amount, c);
                        }
                    }
                } else {
                    list.AddRectFilled(V(r.x, r.y), V(r.x + r.w, r.y + r.h), c, rounding);
                    // A named sprite has no picture here: a rounded panel with a rim reads as one.
                    if (sprite && r.w > 4 && r.h > 4)
                        list.AddRect(V(r.x + 1, r.y + 1), V(r.x + r.w - 1, r.y + r.h - 1),
                                     Colour(Tint(color, 0.7f)), rounding, 0, 2.0f);
                }
            }
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            const Canvas* canvas = RootCanvas(o);
            float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
            float px = static_cast<float>(text->fontSize) * scale;
            DrawUiText(list, fonts.For(px), px, r, text->text, text->alignment, color);
        }

        if (auto* h = o.GetComponent<UiHighlight>(); h && h->live()) {
            float k = h->intensity();
            float grow = 0.5f * h->scaleAmount * k;
            glm::vec4 glow = h->color * glm::vec4(1, 1, 1, k);
            list.AddRect(V(r.x - r.w * grow, r.y - r.h * grow),
                         V(r.x + r.w * (1 + grow), r.y + r.h * (1 + grow)), Colour(glow), 8.0f, 0,
                         3.0f + 3.0f * k);
            list.AddRectFilled(V(r.x, r.y), V(r.x + r.w, r.y + r.h),
                               Colour(glow * glm::vec4(1, 1, 1, 0.25f)), 8.0f);
        }

        // A slider's knob over the first graphic of its object.
        if (auto* s = o.GetComponent<Slider>(); s && s->live() && o.GetComponent<Graphic>() == g) {
            float span = s->maxValue - s->minValue;
            float t = span != 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
            float mid = r.y + r.h * 0.5f;
            float bar = std::max(2.0f, r.h * 0.2f);
            list.AddRectFilled(V(r.x, mid - bar), V(r.x + r.w * t, mid + bar),
                               Colour(s->interactable ? glm::vec4(0.30f, 0.65f, 1.0f, 0.9f)
                                                      : glm::vec4(0.5f, 0.5f, 0.5f, 0.7f)),
                               bar);
            float knob = std::max(6.0f, r.h * 0.45f);
            ImVec2 at = V(r.x + r.w * t, mid);
            list.AddCircleFilled(
                at, knob,
                Colour(pressed == &o ? glm::vec4(0.85f, 0.85f, 0.85f, 1) : glm::vec4(1.0f)));
            list.AddCircle(at, knob, Colour(glm::vec4(0.2f, 0.2f, 0.2f, 0.8f)), 0, 2.0f);
        }
    }
}

}  // namespace dog
