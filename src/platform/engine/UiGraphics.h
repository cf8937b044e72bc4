#pragma once
// What the UI draws: images, text labels and the highlight (shine) effect.
// The window draws them in UiSystem::Collect order; headless runs only keep
// their state for scripts and tests.
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

// Base of everything drawn. A graphic with raycastTarget catches pointer
// presses for the nearest button, slider or pointer-event handler at or above it.
class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};  // RGBA 0..1; alpha 0 is invisible but still catches presses
    bool raycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& t);

  protected:
    Graphic() = default;  // only as an Image or a Text
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    std::string sprite;  // asset name; empty draws a plain rectangle
    // Every image shows its fillAmount, so a bar a component fills is never
    // drawn full by mistake: a Filled image by fillMethod and fillOrigin, a
    // Simple one sideways from fillOrigin. (Not "type": that key names the component.)
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;  // Filled images only
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1

    static void Describe(TypeBuilder<Image>& t);

  private:
    float fillAmount_ = 1.0f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. In `expect field` a reference to one reads as its text.
class Text : public Graphic {
  public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }
    std::string text;
    int fontSize = 14;  // px at canvas scale 1
    TextAnchor alignment = TextAnchor::UpperLeft;

    void SetText(std::string s) { text = std::move(s); }

    static void Describe(TypeBuilder<Text>& t);
};

// A pulsing glow over its object's graphic (a level button's shine). Enable
// and disable it like any component; it keeps no per-frame state, the window
// reads intensity() when it draws.
class UiHighlight : public Component {
  public:
    glm::vec4 color{1.0f, 1.0f, 0.6f, 0.8f};  // glow colour
    float speed = 1.0f;         // pulses per second (real time: it pulses while paused)
    float scaleAmount = 0.08f;  // extra size at the peak, fraction of the rectangle

    // 0..1 now; 0 when not live. Starts at 0 each time it is enabled.
    float intensity() const;

    void OnEnable() override;
    static void Describe(TypeBuilder<UiHighlight>& t);

  private:
    double since_ = 0;  // unscaled time of the last enable
};

}  // namespace dog
