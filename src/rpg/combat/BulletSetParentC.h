#pragma once
// An attack effect that sticks to its owner (a breath, an aura) for
// `duration` seconds; a "Wall" ends it unless it penetrates.
#include <glm/glm.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Collider;

class BulletSetParentC : public Component {
  public:
    float duration = 1.0f;  // s
    bool penetrate = false;
    bool setRotation = false;
    glm::vec3 rotationSetTo{0.0f};  // world Euler degrees

    void OnFirstRun() override;
    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<BulletSetParentC>& t);

  private:
    TemplateRef hitEffect_;
};

}  // namespace dog
