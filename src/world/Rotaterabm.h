#pragma once
// Pitches its object down at 400 degrees per second until Stoprotate, then
// holds the pitch at 0 (the other two angles are kept throughout).
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Rotaterabm : public Component {
  public:
    static constexpr float kPitchSpeed = 400;  // degrees/s
    bool isrotate = false;                     // set when it first runs

    void OnFirstRun() override;
    void OnFrame() override;
    void Stoprotate();  // bound in the scene

    static void Describe(TypeBuilder<Rotaterabm>& t) {
        t.Field("isrotate", &Rotaterabm::isrotate).Op("Stoprotate", &Rotaterabm::Stoprotate);
    }

  private:
    glm::vec3 angle{0};  // degrees
};

}  // namespace dog
