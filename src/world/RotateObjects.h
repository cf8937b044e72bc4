#pragma once
// Turns its object about its own up axis (a windmill's hub, a turntable) at a constant speed.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class RotateObjects : public Component {
  public:
    float rotationSpeed = 30;  // degrees/s

    void OnFrame() override;
    static void Describe(TypeBuilder<RotateObjects>& t) {
        t.Field("rotationSpeed", &RotateObjects::rotationSpeed);
    }
};

}  // namespace dog
