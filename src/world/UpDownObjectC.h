#pragma once
// Moves back and forth along its own axes, turning every `duration` seconds
// (a bobbing pickup, a lift, a sliding obstacle).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class UpDownObjectC : public Component {
  public:
    float moveX = 0;     // m/s along the own x axis
    float moveY = 5;     // m/s along the own y axis
    float moveZ = 0;     // m/s along the own z axis
    float duration = 1;  // s between two turns

    void OnFrame() override;
    static void Describe(TypeBuilder<UpDownObjectC>& t) {
        t.Field("moveX", &UpDownObjectC::moveX)
            .Field("moveY", &UpDownObjectC::moveY)
            .Field("moveZ", &UpDownObjectC::moveZ)
            .Field("duration", &UpDownObjectC::duration);
    }

  private:
    float wait = 0;  // s since the last turn
};

}  // namespace dog
