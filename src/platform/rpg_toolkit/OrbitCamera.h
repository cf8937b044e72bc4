#pragma once
// A camera that follows `target` from behind and above and looks at it;
// Shake(amount) jolts it by up to `amount` m, fading over shakeDuration.
// Holds still while RpgGlobals::freezeCam is set.
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class OrbitCamera : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 4.0f;       // m behind the target
    float height = 2.0f;         // m above it
    float shakeDuration = 0.3f;  // s

    void Shake(float amount);
    float shakeLeft() const { return shakeLeft_; }

    void OnFrame() override;
    static void Describe(TypeBuilder<OrbitCamera>& t);

  private:
    float shakeAmount_ = 0.0f, shakeLeft_ = 0.0f;
};

}  // namespace dog
