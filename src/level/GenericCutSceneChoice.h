#pragma once
// Inside a success cutscene shared by several choices: shows the variant of
// the choice actually made (ChoiceSystem.choiceno) when it first runs.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class GenericCutSceneChoice : public Component {
  public:
    std::vector<Ref<SceneObject>> Choice;  // by choice number

    void OnFirstRun() override;
    static void Describe(TypeBuilder<GenericCutSceneChoice>& t);
};

}  // namespace dog
