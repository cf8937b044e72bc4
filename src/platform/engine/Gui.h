#pragma once
// The immediate-mode GUI that OnGui(ImmediateGui&) draws with: pixel
// rectangles (origin top-left, y down), called anew every frame. The window
// backs it with Dear ImGui; headless runs and tests use RecordingGui.
// Attach one with World::SetGui(&gui); without one OnGui is not called.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiRect.h"

namespace dog {

// A text style a component can keep as a field (registered as a record).
struct GuiStyle {
    int fontSize = 14;  // px
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Describe(TypeBuilder<GuiStyle>& t);
};

class ImmediateGui {
  public:
    virtual ~ImmediateGui() = default;
    virtual glm::vec2 screenSize() const = 0;  // px

    // True in the frame the button is clicked.
    virtual bool Button(Rect r, std::string_view label) = 0;
    // Overrides keep this default style.
    virtual void Label(Rect r, std::string_view text, const GuiStyle& style = GuiStyle{}) = 0;
    virtual void Box(Rect r, std::string_view title) = 0;
    virtual void DrawTexture(Rect r, std::string_view sprite) = 0;
    // Returns the value after this frame's dragging.
    virtual float HorizontalSlider(Rect r, float value, float min, float max) = 0;
};

struct GuiItem {
    enum class Kind { Button, Label, Box, Texture, Slider };
    Kind kind;
    Rect rect;
    std::string text;      // label, title, sprite name, or the slider's value
    bool pressed = false;  // a button that returned true
};

// Records what each frame draws; PressNext clicks a button in the next frame.
// Reads between steps see the frame just stepped.
class RecordingGui : public ImmediateGui {
  public:
    explicit RecordingGui(const Time& time, glm::vec2 screen = {1280.0f, 720.0f})
        : time_(time), screen_(screen) {}

    glm::vec2 screenSize() const override { return screen_; }
    void SetScreenSize(glm::vec2 px) { screen_ = px; }

    bool Button(Rect r, std::string_view label) override;
    void Label(Rect r, std::string_view text, const GuiStyle& style = GuiStyle{}) override;
    void Box(Rect r, std::string_view title) override;
    void DrawTexture(Rect r, std::string_view sprite) override;
    float HorizontalSlider(Rect r, float value, float min, float max) override;

    // What the last stepped frame drew, in call order (empty when it drew nothing).
    const std::vector<GuiItem>& items() const;
    const GuiItem* Find(GuiItem::Kind kind, std::string_view text) const;
    // "button Retry", "label [e] Check", "box Game Over", ...: for logs and dumps.
    std::vector<std::string> Lines() const;

    // The next frame's Button with this label returns true (once).
    void PressNext(std::string_view label);
    // Presses whose frame passed without a button of that label (read between steps).
    std::vector<std::string> missedPresses() const;
    void ClearPresses() { presses_.clear(); }

  private:
    struct Press {
        std::string label;
        long frame;  // the frame it is for
    };
    void Add(GuiItem item);

    const Time& time_;
    glm::vec2 screen_;
    long frame_ = -1;  // the frame items_ belong to
    std::vector<GuiItem> items_;
    std::vector<Press> presses_;
};

}  // namespace dog
