#pragma once
// One push when it first runs: `direction` (own axes) × `force` on a body.
#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace dog {

class AutoAddForce : public Component {
  public:
    float force = 3500;             // N
    Ref<Rigidbody> target;          // unset: the object's own body
    glm::vec3 direction{0, 0, -1};  // own axes

    void OnFirstRun() override;
    static void Describe(TypeBuilder<AutoAddForce>& t) {
        t.Field("force", &AutoAddForce::force)
            .Field("target", &AutoAddForce::target)
            .Field("direction", &AutoAddForce::direction);
    }
};

}  // namespace dog
