#pragma once
// A coin label: shows "TotalScore" from the moment it is live and every frame
// after, wherever it is placed.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class ScoreUpdate : public Component {
  public:
    Ref<Text> Score;  // the label; nothing is shown without one

    void OnEnable() override;  // right away, so the label never shows its scene text
    void OnFrame() override;

    static void Describe(TypeBuilder<ScoreUpdate>& t);
};

}  // namespace dog
