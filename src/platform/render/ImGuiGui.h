#pragma once
// The immediate-mode GUI of OnGui components drawn with Dear ImGui, at the
// pixel rectangles the components give. Buttons and sliders each get a small
// borderless ImGui window of their own, so only they catch the mouse and
// clicks elsewhere still reach the UI canvases; labels, boxes and textures
// are drawn on one full-screen window that takes no input.
//
// Call BeginFrame after ImGui::NewFrame and before the world steps.
#include <glm/vec2.hpp>

#include "platform/engine/Gui.h"
#include "platform/render/UiDraw.h"

namespace dog {

class ImGuiGui : public ImmediateGui {
  public:
    void BeginFrame(glm::vec2 screen, const UiFonts* fonts);

    glm::vec2 screenSize() const override { return screen_; }
    bool Button(Rect r, std::string_view label) override;
    void Label(Rect r, std::string_view text, const GuiStyle& style = GuiStyle{}) override;
    void Box(Rect r, std::string_view title) override;
    void DrawTexture(Rect r, std::string_view sprite) override;
    float HorizontalSlider(Rect r, float value, float min, float max) override;

  private:
    // Opens this frame's next control window over `r`; false when it is empty.
    bool BeginControl(const Rect& r);
    struct ImDrawList* Passive();
    ImFont* Font(float px) const;

    glm::vec2 screen_{1280.0f, 720.0f};
    const UiFonts* fonts_ = nullptr;
    int controls_ = 0;  // control windows opened this frame
};

}  // namespace dog
