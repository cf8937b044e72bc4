#pragma once
// The choice panel's buttons and its instruction, filled for this visit's
// level each time the panel opens: the first `TotalChoice` buttons of the
// level show, with the level's sprite and label on each.
#include <string>
#include <vector>

#include "level/Choices.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class EnableChoiceBtns : public Component {
  public:
    std::vector<Ref<SceneObject>> ChoiceBtns;  // by choice number
    std::vector<Choices> ChoiceSprites;        // by level id
    std::vector<std::string> Instruction;      // by level id: what the choices mean
    Ref<Text> Instruc;

    void OnEnable() override;
    static void Describe(TypeBuilder<EnableChoiceBtns>& t);
};

}  // namespace dog
