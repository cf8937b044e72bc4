/*
 * Turns rectangle-based GUI calls into Dear ImGui windows and draw-list shapes. BeginFrame stores
 * the screen size and fonts and restarts the control count that the frame's later calls build on.
 * Buttons and sliders open a window through BeginControl, let an invisible item take the mouse,
 * then draw their look on that window's list. Labels, boxes and texture tiles fetch one shared
 * list from Passive and only draw. No widget value is stored here, so a slider's value stays with
 * the caller.
 */
#include "platform/render/ImGuiGui.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <imgui.h>

#include "platform/render/UiDraw.h"

namespace dog {
namespace {

// NoSavedSettings keeps these generated windows out of ImGui's settings file, and
// NoFocusOnAppearing stops a new control from taking focus from another window.
constexpr ImGuiWindowFlags kBare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
// ImGui puts a window with this flag behind all others when it is made: right
// for the passive layer, wrong for controls, which must sit above it.
constexpr ImGuiWindowFlags kBehind =
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoInputs;
constexpr float kFontSize = 14.0f;  // px, the GUI's default text

ImVec2 V(float x, float y) {
    return ImVec2(x, y);
}

}  // namespace

// Null when BeginFrame was given no fonts; callers hand the result to DrawUiText as it is.
ImFont* ImGuiGui::Font(float px) const {
    return fonts_ ? fonts_->For(px) : nullptr;
}

void ImGuiGui::BeginFrame(glm::vec2 screen, const UiFonts* fonts) {
    screen_ = screen;
    fonts_ = fonts;
    // Starting again at 0 gives the first control the id it had last frame, so ImGui sees the same
    // window and a held press or drag carries on.
    controls_ = 0;
}

ImDrawList* ImGuiGui::Passive() {
    ImGui::SetNextWindowPos(V(0, 0));
    ImGui::SetNextWindowSize(V(screen_.x, screen_.y));
    // Beginning the same name again within a frame appends to that window, so passive drawing
    // stacks in call order.
    ImGui::Begin("##ongui", nullptr, kBare | kBehind);
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImGui::End();  // the list stays valid for the frame; appending after End is fine
    return list;
}

bool ImGuiGui::BeginControl(const Rect& r) {
    char id[32];
    // Ids follow call order: the third control of a frame is "##ongui2". A control keeps its press
    // only while its place in that order stays the same.
    std::snprintf(id, sizeof id, "##ongui%d", controls_++);
    ImGui::SetNextWindowPos(V(r.x, r.y));
    // At least one pixel each way: ImGui takes a window size of 0 as a request to fit the content.
    ImGui::SetNextWindowSize(V(std::max(r.w, 1.0f), std::max(r.h, 1.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, V(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, V(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    bool open = ImGui::Begin(id, nullptr, kBare);
    // Begin has already read the three styles, so popping them here keeps them from the content
    // and from later windows.
    ImGui::PopStyleVar(3);
    return open;
}

bool ImGuiGui::Button(Rect r, std::string_view label) {
    bool clicked = false;
    if (BeginControl(r)) {
        clicked = ImGui::InvisibleButton("##b", V(std::max(r.w, 1.0f), std::max(r.h, 1.0f)));
        const bool held = ImGui::IsItemActive(), hover = ImGui::IsItemHovered();
        ImDrawList* list = ImGui::GetWindowDrawList();
        ImU32 fill = held    ? IM_COL32(40, 40, 40, 230)
                     : hover ? IM_COL32(90, 90, 90, 230)
                             : IM_COL32(60, 60, 60, 220);
        list->AddRectFilled(V(r.x, r.y), V(r.x + r.w, r.y + r.h), fill, 4.0f);
        list->AddRect(V(r.x, r.y), V(r.x + r.w, r.y + r.h), IM_COL32(20, 20, 20, 255), 4.0f);
        DrawUiText(*list, Font(kFontSize), kFontSize, r, label, TextAnchor::MiddleCenter,
                   {1, 1, 1, 1});
    }
    // ImGui wants End for every Begin, even one that returned false, so it stands outside the
    // branch.
    ImGui::End();
    return clicked;
}

void ImGuiGui::Label(Rect r, std::string_view text, const GuiStyle& style) {
    const float px = static_cast<float>(std::max(style.fontSize, 1));
    DrawUiText(*Passive(), Font(px), px, r, text, style.alignment, style.color);
}

void ImGuiGui::Box(Rect r, std::string_view title) {
    ImDrawList* list = Passive();
    list->AddRectFilled(V(r.x, r.y), V(r.x + r.w, r.y + r.h), IM_COL32(25, 25, 25, 180), 4.0f);
    list->AddRect(V(r.x, r.y), V(r.x + r.w, r.y + r.h), IM_COL32(10, 10, 10, 220), 4.0f);
    DrawUiText(*list, Font(kFontSize), kFontSize, {r.x, r.y + 2, r.w, r.h}, title,
               TextAnchor::UpperCenter, {1, 1, 1, 1});
}

// No image files ship with the game: a texture shows as a tile in a colour
// of its own name, with the name on it, so each one is told apart.
void ImGuiGui::DrawTexture(Rect r, std::string_view sprite) {
    // Xor and multiply per byte, wrapping at 32 bits, so a name gets the same colour on every run.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : sprite) h = (h ^ c) * 16777619u;
    ImDrawList* list = Passive();
    // Each channel adds seven hash bits to 80, giving 80 to 207, light enough for the dark text.
    list->AddRectFilled(
        V(r.x, r.y), V(r.x + r.w, r.y + r.h),
        IM_COL32(80 + (h & 0x7F), 80 + ((h >> 8) & 0x7F), 80 + ((h >> 16) & 0x7F), 255), 6.0f);
    DrawUiText(*list, Font(12.0f), 12.0f, r, sprite, TextAnchor::MiddleCenter, {0, 0, 0, 0.7f});
}

float ImGuiGui::HorizontalSlider(Rect r, float value, float min, float max) {
    if (BeginControl(r)) {
        ImGui::InvisibleButton("##s", V(std::max(r.w, 1.0f), std::max(r.h, 1.0f)));
        // The item stays active while the button is held, even with the mouse outside, hence the
        // clamp. With r.x 100, r.w 200 and the mouse at 150, t is 0.25, and a range of 0 to 10
        // gives 2.5.
        if (ImGui::IsItemActive() && r.w > 0) {
            float t = std::clamp((ImGui::GetIO().MousePos.x - r.x) / r.w, 0.0f, 1.0f);
            value = min + (max - min) * t;
        }
        float span = max - min;
        // Worked out again from the value, so the knob also fits when nobody drags. A value
        // outside the range is drawn at the nearer end but returned unchanged; an empty range puts
        // the knob at the left.
        float t = span != 0 ? std::clamp((value - min) / span, 0.0f, 1.0f) : 0.0f;
        ImDrawList* list = ImGui::GetWindowDrawList();
        float mid = r.y + r.h * 0.5f;
        list->AddRectFilled(V(r.x, mid - 3), V(r.x + r.w, mid + 3), IM_COL32(40, 40, 40, 220),
                            3.0f);
        list->AddRectFilled(V(r.x, mid - 3), V(r.x + r.w * t, mid + 3), IM_COL32(90, 160, 250, 230),
                            3.0f);
        list->AddCircleFilled(V(r.x + r.w * t, mid), std::max(5.0f, r.h * 0.4f),
                              IM_COL32(235, 235, 235, 255));
    }
    ImGui::End();
    return value;
}

}  // namespace dog
