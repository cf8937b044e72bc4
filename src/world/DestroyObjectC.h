#pragma once
// Removes its object `duration` seconds after it first runs (a spent effect).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class DestroyObjectC : public Component {
  public:
    float duration = 1.5f;  // s of game time

    void OnFirstRun() override;
    static void Describe(TypeBuilder<DestroyObjectC>& t) {
        t.Field("duration", &DestroyObjectC::duration);
    }
};

}  // namespace dog
