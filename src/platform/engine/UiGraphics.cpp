/*
 * Registers the drawable types' fields and operations by name, and computes the two values that
 * need care: an image's fill and the highlight's pulse. The pulse is worked out on demand from the
 * time of the last enable.
 */
#include "platform/engine/UiGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/World.h"

namespace dog {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::SetFillAmount(float v) {
    // NaN is caught first because std::clamp would let it through; it becomes an empty fill.
    fillAmount_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Op("SetFillAmount", &Image::SetFillAmount)
        .Shows([](const Image& i) { return codec::FormatFloat(i.fillAmount()); });
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Op("SetText", &Text::SetText)
        .Shows([](const Text& x) { return x.text; });
}

void UiHighlight::OnEnable() {
    // Restarting the phase here makes each enable begin from no glow.
    since_ = world().time().unscaledTime();
}

float UiHighlight::intensity() const {
    if (!live()) return 0.0f;
    double t = (world().time().unscaledTime() - since_) * speed;
    // A raised cosine: at speed 1 it gives 0 at once, 0.5 after a quarter second, 1 after half and
    // 0 again after one.
    return static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t));
}

void UiHighlight::Describe(TypeBuilder<UiHighlight>& t) {
    t.Field("color", &UiHighlight::color)
        .Field("speed", &UiHighlight::speed)
        .Field("scaleAmount", &UiHighlight::scaleAmount);
}

}  // namespace dog
