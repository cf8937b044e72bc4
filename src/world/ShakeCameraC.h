#pragma once
// Shakes the main camera once when it first runs (put it on an impact effect).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class ShakeCameraC : public Component {
  public:
    float shakeValue = 0.3f;     // strength, m of camera offset at the start
    float shakeDuration = 0.3f;  // s

    void OnFirstRun() override;  // nothing when the main camera cannot shake
    static void Describe(TypeBuilder<ShakeCameraC>& t) {
        t.Field("shakeValue", &ShakeCameraC::shakeValue)
            .Field("shakeDuration", &ShakeCameraC::shakeDuration);
    }
};

}  // namespace dog
