#pragma once
// The boot screen's fill bar: fills at 0.2 a game second and loads "MainMenu"
// once past 0.95 (4.75 s from empty), asking again every frame until the menu
// replaces this scene.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class FirstLoading : public Component {
  public:
    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kSwitchAt = 0.95f;  // strictly above this, the menu loads

    Ref<Image> Filler;  // the progress bar, fill amount 0..1

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<FirstLoading>& t);

  private:
    float fill_ = 0;  // kept as well, so a scene without its bar still boots
};

}  // namespace dog
