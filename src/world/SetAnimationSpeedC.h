#pragma once
// Sets the playback speed of some legacy clips on a model, once.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class SetAnimationSpeedC : public Component {
  public:
    Ref<SceneObject> model;               // carries the LegacyAnimation
    std::vector<std::string> animations;  // clip names
    float speed = 1.5f;                   // playback multiplier

    void OnFirstRun() override;
    static void Describe(TypeBuilder<SetAnimationSpeedC>& t) {
        t.Field("model", &SetAnimationSpeedC::model)
            .Field("animations", &SetAnimationSpeedC::animations)
            .Field("speed", &SetAnimationSpeedC::speed);
    }
};

}  // namespace dog
