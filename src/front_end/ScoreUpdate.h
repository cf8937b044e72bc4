#pragma once
// A coin label: shows "TotalScore" every frame, wherever it is placed.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class ScoreUpdate : public Component {
  public:
    Ref<Text> Score;  // the label; nothing is shown without one

    void OnFrame() override;

    static void Describe(TypeBuilder<ScoreUpdate>& t);
};

}  // namespace dog
