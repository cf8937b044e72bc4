#pragma once
// Limits some legacy clips to the upper body: each listed clip gets
// `upperBody` (and everything under it) as its mixing transform, once.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class UpperBodyAnimationMixC : public Component {
  public:
    Ref<SceneObject> mainModel;              // carries the LegacyAnimation
    Ref<SceneObject> upperBody;              // a bone under mainModel
    std::vector<std::string> animationFile;  // clip names; the first empty one ends the list

    void OnFirstRun() override;
    static void Describe(TypeBuilder<UpperBodyAnimationMixC>& t) {
        t.Field("mainModel", &UpperBodyAnimationMixC::mainModel)
            .Field("upperBody", &UpperBodyAnimationMixC::upperBody)
            .Field("animationFile", &UpperBodyAnimationMixC::animationFile);
    }
};

}  // namespace dog
