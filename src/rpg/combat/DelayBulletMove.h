#pragma once
// A projectile that waits `delay` seconds in place, then flies straight for
// `duration` seconds (see BulletShotC for walls and hits).
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Collider;

class DelayBulletMove : public Component {
  public:
    float delay = 1.0f;   // s
    float speed = 20.0f;  // m/s
    glm::vec3 relativeDirection{0, 0, 1};
    float duration = 1.0f;  // s of flight
    std::string shooterTag = "Player";
    TemplateRef hitEffect;

    bool moving() const { return moving_; }

    void OnFirstRun() override;
    void OnFrame() override;
    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<DelayBulletMove>& t);

  private:
    Sequence Launch();
    bool moving_ = false;
};

}  // namespace dog
