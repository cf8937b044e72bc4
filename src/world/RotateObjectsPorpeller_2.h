#pragma once
// Turns its object about its own forward axis (a propeller) at a constant speed.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class RotateObjectsPorpeller_2 : public Component {
  public:
    float rotationSpeed = 30;  // degrees/s

    void OnFrame() override;
    static void Describe(TypeBuilder<RotateObjectsPorpeller_2>& t) {
        t.Field("rotationSpeed", &RotateObjectsPorpeller_2::rotationSpeed);
    }
};

}  // namespace dog
