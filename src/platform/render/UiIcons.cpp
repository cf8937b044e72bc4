/*
 * Turns sprite names into a style and draws the named icons from a few filled and stroked shapes.
 * ParseSprite only splits the name, IsUiIcon tells whether the icon part is known, and DrawUiIcon
 * picks the shapes by comparing names. Shapes are laid out in a square from -1 to 1 with y down,
 * which Pen scales and moves into place, so one set of numbers serves every size.
 */
#include "platform/render/UiIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <imgui.h>
#include <glm/gtc/constants.hpp>

namespace dog {
namespace {

// Keep this in step with the branches of DrawUiIcon: a name found only here passes IsUiIcon yet
// draws nothing. The count must match too, since a spare element would be an empty name that
// IsUiIcon accepts.
constexpr std::array<std::string_view, 16> kIcons = {
    "pause", "play",    "next",  "back", "info", "jump",  "bite", "run",
    "home",  "restart", "close", "coin", "lock", "video", "star", "sound"};

// Holds a reference to the draw list, so it should live no longer than the drawing call that makes
// it.
struct Pen {
    ImDrawList& list;
    glm::vec2 c;
    float u;  // half the icon's size
    ImU32 col;

    // With a 40 px icon centred on (100, 100), u is 20 and P(0.5, -1) gives (110, 80). Widths and
    // radii are multiplied by u as well, to keep the proportions.
    ImVec2 P(float x, float y) const { return ImVec2(c.x + x * u, c.y + y * u); }
    void Box(float x0, float y0, float x1, float y1, float round = 0.08f) const {
        list.AddRectFilled(P(x0, y0), P(x1, y1), col, round * u);
    }
    void Tri(float ax, float ay, float bx, float by, float cx, float cy) const {
        list.AddTriangleFilled(P(ax, ay), P(bx, by), P(cx, cy), col);
    }
    // Takes at most 8 points, the size of buf.
    void Line(std::initializer_list<glm::vec2> pts, float width) const {
        ImVec2 buf[8];
        int n = 0;
        for (glm::vec2 p : pts) buf[n++] = P(p.x, p.y);
        list.AddPolyline(buf, n, col, ImDrawFlags_None, width * u);
    }
    // Angles are in radians and, with y down, grow clockwise from the right. PathStroke also
    // clears the path, so the next arc starts afresh.
    void Arc(float cx, float cy, float r, float a0, float a1, float width) const {
        list.PathArcTo(P(cx, cy), r * u, a0, a1, 24);
        list.PathStroke(col, ImDrawFlags_None, width * u);
    }
    void Disc(float cx, float cy, float r) const {
        list.AddCircleFilled(P(cx, cy), r * u, col, 32);
    }
    void Ring(float cx, float cy, float r, float width) const {
        list.AddCircle(P(cx, cy), r * u, col, 32, width * u);
    }
};

}  // namespace

// "round-icon-play" loses "round", then "-", and leaves the icon "play". The icon is a view into
// the caller's text, which must outlive the style, and it isn't checked against the known names
// here.
SpriteStyle ParseSprite(std::string_view sprite) {
    SpriteStyle s;
    if (sprite.starts_with("round")) {
        s.round = true;
        sprite.remove_prefix(5);
        if (sprite.starts_with("-")) sprite.remove_prefix(1);
    }
    if (sprite.starts_with("icon-")) s.icon = sprite.substr(5);
    return s;
}

bool IsUiIcon(std::string_view name) {
    return std::find(kIcons.begin(), kIcons.end(), name) != kIcons.end();
}

void DrawUiIcon(ImDrawList& list, std::string_view name, glm::vec2 centre, float size,
                unsigned colour) {
    const float pi = glm::pi<float>();
    const Pen p{list, centre, size * 0.5f, colour};
    if (name == "pause") {
        p.Box(-0.55f, -0.7f, -0.15f, 0.7f);
        p.Box(0.15f, -0.7f, 0.55f, 0.7f);
    } else if (name == "play" || name == "next") {
        p.Tri(-0.45f, -0.7f, 0.7f, 0.0f, -0.45f, 0.7f);
    } else if (name == "back") {
        p.Tri(0.45f, -0.7f, -0.7f, 0.0f, 0.45f, 0.7f);
    } else if (name == "info") {
        p.Disc(0, -0.5f, 0.17f);
        p.Box(-0.14f, -0.18f, 0.14f, 0.72f);
    } else if (name == "jump") {
        p.Tri(0, -0.85f, 0.62f, -0.15f, -0.62f, -0.15f);
        p.Box(-0.2f, -0.2f, 0.2f, 0.45f, 0);
        p.Box(-0.75f, 0.6f, 0.75f, 0.8f);
    } else if (name == "bite") {
        // Two rows of teeth closing on each other.
        p.Box(-0.8f, -0.75f, 0.8f, -0.5f);
        p.Box(-0.8f, 0.5f, 0.8f, 0.75f);
        for (int i = 0; i < 3; ++i) {
            // 0.533 is a third of the row's 1.6 width, so three teeth fill it.
            float x = -0.8f + 0.533f * static_cast<float>(i);
            p.Tri(x, -0.52f, x + 0.533f, -0.52f, x + 0.267f, -0.02f);
        }
        for (int i = 0; i < 2; ++i) {
            // Starts half a tooth further right than the upper row, so the two lower points rise
            // between the three upper ones.
            float x = -0.533f + 0.533f * static_cast<float>(i);
            p.Tri(x, 0.52f, x + 0.533f, 0.52f, x + 0.267f, 0.08f);
        }
    } else if (name == "run") {
        p.Line({{-0.75f, -0.6f}, {-0.15f, 0.0f}, {-0.75f, 0.6f}}, 0.24f);
        p.Line({{-0.05f, -0.6f}, {0.55f, 0.0f}, {-0.05f, 0.6f}}, 0.24f);
    } else if (name == "home") {
        p.Tri(0, -0.85f, 0.85f, -0.05f, -0.85f, -0.05f);
        p.Box(-0.58f, -0.1f, -0.12f, 0.75f, 0);
        p.Box(0.12f, -0.1f, 0.58f, 0.75f, 0);
        // A lintel across both walls, leaving the door open between x -0.12 and 0.12 below it.
        p.Box(-0.58f, -0.1f, 0.58f, 0.2f, 0);
    } else if (name == "restart") {
        p.Arc(0, 0.05f, 0.6f, -0.35f * pi, 1.2f * pi, 0.22f);
        // The arrowhead sits where the arc begins, so this angle, the radius 0.6 and the 0.05 drop
        // must match the Arc call.
        float a = -0.35f * pi;
        float x = 0.6f * std::cos(a), y = 0.05f + 0.6f * std::sin(a);
        p.Tri(x - 0.35f, y - 0.25f, x + 0.3f, y - 0.1f, x - 0.05f, y + 0.38f);
    } else if (name == "close") {
        p.Line({{-0.6f, -0.6f}, {0.6f, 0.6f}}, 0.24f);
        p.Line({{0.6f, -0.6f}, {-0.6f, 0.6f}}, 0.24f);
    } else if (name == "coin") {
        p.Ring(0, 0, 0.72f, 0.16f);
        p.Disc(0, 0, 0.42f);
    } else if (name == "lock") {
        // From pi to 2 pi is the upper half with y down. The two lines carry its ends down into
        // the body.
        p.Arc(0, -0.25f, 0.38f, pi, 2.0f * pi, 0.18f);
        p.Line({{-0.38f, -0.25f}, {-0.38f, 0.0f}}, 0.18f);
        p.Line({{0.38f, -0.25f}, {0.38f, 0.0f}}, 0.18f);
        p.Box(-0.62f, -0.05f, 0.62f, 0.78f, 0.12f);
    } else if (name == "video") {
        p.list.AddRect(p.P(-0.82f, -0.58f), p.P(0.82f, 0.58f), p.col, 0.15f * p.u, 0, 0.14f * p.u);
        p.Tri(-0.25f, -0.32f, 0.38f, 0.0f, -0.25f, 0.32f);
    } else if (name == "star") {
        ImVec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            // Begins at the top and steps 36 degrees, with outer points at even i and inner ones
            // at odd i.
            float a = -0.5f * pi + static_cast<float>(i) * pi / 5;
            float r = i % 2 ? 0.38f : 0.85f;
            pts[i] = p.P(r * std::cos(a), r * std::sin(a) + 0.05f);
        }
        // A star isn't convex, so it is filled as ten triangles around its centre; the modulo
        // joins the last point to the first.
        for (int i = 0; i < 10; ++i)
            p.list.AddTriangleFilled(p.P(0, 0.05f), pts[i], pts[(i + 1) % 10], p.col);
    } else if (name == "sound") {
        p.Box(-0.75f, -0.25f, -0.4f, 0.25f, 0);
        p.Tri(-0.45f, -0.25f, 0.05f, -0.65f, 0.05f, 0.0f);
        p.Tri(-0.45f, 0.25f, 0.05f, 0.0f, 0.05f, 0.65f);
        p.Box(-0.45f, -0.25f, 0.05f, 0.25f, 0);
        p.Arc(0.05f, 0, 0.35f, -0.3f * pi, 0.3f * pi, 0.12f);
        p.Arc(0.05f, 0, 0.62f, -0.3f * pi, 0.3f * pi, 0.12f);
    }
}

}  // namespace dog
