#pragma once
// A projectile that flies straight along its own frame for `duration`
// seconds. Hitting characters is the attack part's; a "Wall" stops it
// (leaving hitEffect, and exploding when the attack part's bomb is on).
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Collider;

class BulletShotC : public Component {
  public:
    float Speed = 20.0f;  // m/s
    glm::vec3 relativeDirection{0, 0, 1};
    float duration = 1.0f;  // s of life
    std::string shooterTag = "Player";
    TemplateRef hitEffect;  // taken from the attack part at start

    void OnFirstRun() override;
    void OnFrame() override;
    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<BulletShotC>& t);

    // Shared with the other movers.
    static void Prepare(Component& self, TemplateRef& hitEffect);
    static void Fly(Component& self, glm::vec3 relativeDirection, float speed);
    static void HitWall(Component& self, const TemplateRef& hitEffect, Collider& other);
};

}  // namespace dog
