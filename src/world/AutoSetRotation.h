#pragma once
// Sets the Euler angles once, when it first runs.
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AutoSetRotation : public Component {
  public:
    glm::vec3 rotationSet{0};  // degrees, world Euler angles

    void OnFirstRun() override;
    static void Describe(TypeBuilder<AutoSetRotation>& t) {
        t.Field("rotationSet", &AutoSetRotation::rotationSet);
    }
};

}  // namespace dog
