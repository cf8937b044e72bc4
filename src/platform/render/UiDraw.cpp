/*
 * Turns the graphics that the UI system collects for a screen size into ImGui draw-list
 * primitives. Draw takes each item in turn, works out its tint from button state, sends it to
 * DrawImage or DrawUiText, then lays any highlight and slider knob on top. An image is built from
 * the back forward: raised edge, face, outline, icon, with partial fills going through LinearFill
 * or RadialFill instead of a full face. The list paints in the order it is filled, so the order of
 * the calls is the stacking order. Coordinates are pixels with y pointing down.
 */
#include "platform/render/UiDraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Ui.h"
#include "platform/render/UiIcons.h"

namespace dog {
namespace {

// The clamp has to come before packing: a channel above 255 would spill into its neighbour's bits.
// Channels round to nearest, so 0.5 becomes 127.5 and then 128.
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
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again: -1 becomes 3, and the tables below are never indexed out of range.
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
        // Starts along the edge that holds the pivot and sweeps across the inside. Origin 0 pivots
        // on the bottom edge and starts at pi (left), passing through up to reach right; each
        // further origin turns that by a quarter.
        start = pi + static_cast<float>(origin) * pi / 2;
        sweep = pi * amount;
    } else {
        // pivot in the bottom-left, top-left, top-right or bottom-right corner
        const glm::vec2 pivots[] = {
            {r.x, r.y + r.h}, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
        pivot = pivots[origin];
        // Origin 0 sits in the bottom-left corner and starts at 1.5 pi, straight up, ending at
        // right when full. A quarter turn covers the whole rectangle from a corner.
        start = 1.5f * pi + static_cast<float>(origin) * pi / 2;
        sweep = 0.5f * pi * amount;
    }
    // The two sides together are at least as long as the diagonal, so the rim points lie no nearer
    // than the farthest corner, and the clip rectangle trims the excess.
    const float radius = r.w + r.h;
    // About one triangle per 3.75 degrees: a half-filled Radial360 sweeps pi and takes about 48.
    // The floor of two keeps a tiny sweep from ending up with zero steps and a division by zero.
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

// Scales brightness and leaves alpha alone. A factor above 1 can push a channel past 1, which
// Colour clamps later.
glm::vec4 Tint(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Looks at direct children only; text deeper down, inactive or empty does not count. DrawImage
// uses the answer to make room for the label under an icon.
bool HasLabel(const SceneObject& o) {
    for (const SceneObject* child : o.children())
        if (child->activeInHierarchy())
            if (auto* t = child->GetComponent<Text>(); t && !t->text.empty()) return true;
    return false;
}

// Images are game pieces, not bare rectangles: rounded panels, pills for
// thin bars, discs and icons by sprite name, and a raised edge on buttons.
// Only a cover over the whole screen keeps square corners.
void DrawImage(ImDrawList& list, const Image& image, const Rect& r, glm::vec4 color,
               glm::vec2 screen, bool pressed) {
    const SceneObject& o = image.object();
    const SpriteStyle style = ParseSprite(image.sprite);
    // Half a pixel of slack on each side, so a full-screen image whose edges were rounded in
    // layout still counts as a cover.
    const bool cover =
        r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= screen.x - 0.5f && r.y + r.h >= screen.y - 0.5f;
    // Corners follow the shorter side: 10 px gives a pill with radius 5, 40 px gives 8, and 100 px
    // would give 20 but is held at 16.
    const float shortSide = std::min(r.w, r.h);
    float rounding = 0.0f;
    if (style.round)
        rounding = shortSide * 0.5f;
    else if (!cover)
        rounding = shortSide < 12.0f ? shortSide * 0.5f : std::min(shortSide * 0.2f, 16.0f);
    const ImU32 c = Colour(color);
    // A round image is the disc inside its rectangle.
    Rect shape = r;
    if (style.round)
        shape = {r.center().x - shortSide / 2, r.center().y - shortSide / 2, shortSide, shortSide};

    const bool raised = (o.GetComponent<Button>() || o.GetComponent<PointerEvents>()) && !cover &&
                        shortSide > 16.0f;
    // A 40 px button is raised by 2 px, and from 80 px up the lift stays at 4. Pressing removes
    // the edge; the face itself does not move.
    const float lift = raised && !pressed ? std::min(4.0f, shortSide * 0.05f) : 0.0f;
    // The raised edge is the shape moved down; under an opaque face only its
    // lower half can show, and the UI's cost is the pixels it fills.
    if (raised && lift > 0) {
        // Under a see-through face the whole edge shape is drawn, since a half one would show
        // through as a step across the middle.
        const bool opaque = color.a >= 1.0f;
        list.AddRectFilled(V(shape.x, shape.y + lift + (opaque ? shape.h * 0.5f : 0.0f)),
                           V(shape.x + shape.w, shape.y + shape.h + lift),
                           Colour(Tint(color, 0.6f)), rounding,
                           opaque ? ImDrawFlags_RoundCornersBottom : ImDrawFlags_None);
    }

    // Every image shows its fill amount; a Simple one fills sideways.
    const float amount = image.fillAmount();
    const FillMethod method =
        image.imageType == ImageType::Filled ? image.fillMethod : FillMethod::Horizontal;
    if (amount < 1.0f) {
        if (amount > 0) {
            if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
                Rect f = LinearFill(shape, method, image.fillOrigin, amount);
                // The corner radius may not exceed half the filled strip's shorter side, so a
                // strip 6 px wide gets at most 3 however round the full image is.
                list.AddRectFilled(V(f.x, f.y), V(f.x + f.w, f.y + f.h), c,
                                   std::min(rounding, std::min(f.w, f.h) * 0.5f));
            } else {
                RadialFill(list, shape, method, image.fillOrigin, amount, c);
            }
        }
        // A partly filled or empty image ends here, without outline or icon.
        return;
    }
    // The gradient call has no corner rounding, which suits a cover. A see-through cover takes the
    // flat branch.
    if (cover && color.a >= 1.0f) {
        // A backdrop reads better lit from above than as one flat colour.
        const ImU32 top = Colour(glm::min(Tint(color, 1.18f), glm::vec4(1.0f)));
        const ImU32 bottom = Colour(Tint(color, 0.72f));
        list.AddRectFilledMultiColor(V(shape.x, shape.y), V(shape.x + shape.w, shape.y + shape.h),
                                     top, top, bottom, bottom);
    } else {
        list.AddRectFilled(V(shape.x, shape.y), V(shape.x + shape.w, shape.y + shape.h), c,
                           rounding);
    }
    if (!image.sprite.empty() && shape.w > 4 && shape.h > 4)
        list.AddRect(V(shape.x + 1, shape.y + 1), V(shape.x + shape.w - 1, shape.y + shape.h - 1),
                     Colour(Tint(color, 0.7f)), rounding, 0, 2.0f);
    if (!style.icon.empty()) {
        const bool label = HasLabel(o);
        // With a short side of 100 px the icon is 40 px beside a label and 52 px alone; the
        // labelled one also moves up to 38% of the height.
        const float size = shortSide * (label ? 0.4f : 0.52f);
        const glm::vec2 at = {shape.center().x,
                              label ? shape.y + shape.h * 0.38f : shape.center().y};
        DrawUiIcon(list, style.icon, at, size, Colour(glm::vec4(1, 1, 1, color.a)));
    }
}
}  // namespace

// Takes the first loaded font whose size is at least `px`, so glyphs are shrunk rather than
// enlarged; the last slot serves anything larger. When it returns null, DrawUiText falls back to
// ImGui's current font.
ImFont* UiFonts::For(float px) const {
    for (int i = 0; i < kSizes; ++i)
        if (fonts[i] && (px <= kPixels[i] || i == kSizes - 1)) return fonts[i];
    return nullptr;
}

// Any method other than Horizontal is treated as vertical. For a 200 px wide rectangle at 0.25 the
// strip is 50 px wide, and origin 1 moves it 150 px right so that it hugs the right edge.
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
    // A box without width means no wrapping, not one glyph per line.
    const float wrap = r.w > 0 ? r.w : FLT_MAX;
    // Break into lines the way ImGui wraps, then place each one.
    struct Line {
        const char* b;
        const char* e;
        float w;
    };
    // Fixed storage on the stack, so laying out text needs no allocation here; text beyond 64
    // lines is not drawn.
    Line lines[64];
    int n = 0;
    for (const char* s = begin; s < end && n < 64;) {
        const char* e = font->CalcWordWrapPositionA(scale, s, end, wrap);
        if (e == s) {  // one glyph wider than the box: take it anyway
            // UTF-8 continuation bytes start with the bits 10, so skipping them keeps a multi-byte
            // glyph whole. Moving at least one byte also guarantees that the outer loop ends.
            e = s + 1;
            while (e < end && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
        }
        // Trailing blanks are cut before measuring, otherwise centred and right-aligned lines
        // would sit too far left.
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
    // Relies on the anchors being numbered row by row from the upper left: 5 gives column 2 and
    // row 1, right and middle.
    const int col = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    // Three lines of 20 px in a 100 px box start 20 px down for middle and 40 px for lower. Text
    // taller than the box spills out evenly when middle, upwards when lower.
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) * 0.5f : r.y + r.h - total;
    const ImU32 c = Colour(color);
    for (int i = 0; i < n; ++i, y += lineHeight) {
        float x = col == 0   ? r.x
                  : col == 1 ? r.x + (r.w - lines[i].w) * 0.5f
                             : r.x + r.w - lines[i].w;
        // Whole pixel positions keep the glyphs from blurring between pixels.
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
        // A copy, so the state tints below last for this draw only and do not build up in the
        // graphic.
        glm::vec4 color = g->color;

        if (auto* image = dynamic_cast<Image*>(g)) {
            // A button tints its own image: brighter under the pointer,
            // darker while pressed, greyed out when it cannot be clicked.
            if (auto* b = o.GetComponent<Button>(); b && b->live()) {
                // The order decides which state wins: a button that cannot be clicked never looks
                // hovered or pressed. On hover a 0.5 grey becomes 0.60, and the added 0.04 lets
                // even black brighten.
                if (!b->clickable())
                    color = Tint(color, 0.78f) * glm::vec4(1, 1, 1, 0.5f);
                else if (pressed == &o)
                    color = Tint(color, 0.78f);
                else if (r.Contains(mouse))
                    color = glm::min(Tint(color, 1.12f) + glm::vec4(0.04f, 0.04f, 0.04f, 0),
                                     glm::vec4(1.0f));
            }
            // Full transparency skips only the image; a highlight or knob on the same object is
            // still drawn.
            if (color.a > 0) DrawImage(list, *image, r, color, screen, pressed == &o);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            const Canvas* canvas = RootCanvas(o);
            float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
            // Font size 20 on a canvas scaled by 1.5 asks for 30 px; the chosen font may be
            // another size, and DrawUiText scales it to exactly 30.
            float px = static_cast<float>(text->fontSize) * scale;
            DrawUiText(list, fonts.For(px), px, r, text->text, text->alignment, color);
        }

        if (auto* h = o.GetComponent<UiHighlight>(); h && h->live()) {
            float k = h->intensity();
            // Halved because the frame grows on both sides: a scale amount of 0.1 at full
            // intensity adds 5 px left and right of a 100 px box.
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
            // A zero range puts the knob at the start instead of dividing by zero. Value 3 in 0 to
            // 4 gives 0.75, and a reversed range works too, as both signs cancel.
            float t = span != 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
            float mid = r.y + r.h * 0.5f;
            // Half the bar's thickness: a 20 px high slider gets an 8 px bar and a knob of radius
            // 9, which overhangs the rectangle at either end.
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
