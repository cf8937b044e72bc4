#pragma once
// Turns its object about its own up axis (a sweeping obstacle arm) at a constant speed.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class moveObstacle : public Component {
  public:
    float speed = 5;  // degrees/s

    void OnFrame() override;
    static void Describe(TypeBuilder<moveObstacle>& t) { t.Field("speed", &moveObstacle::speed); }
};

}  // namespace dog
