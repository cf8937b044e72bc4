/*
 * Attaches an attack effect to its shooter and ends it when its duration is over or it meets a
 * wall. The first run takes the hit effect and the shooter from the AttackPart beside it, and
 * volume entries later spawn that stored effect.
 */
#include "rpg/combat/BulletSetParentC.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/AttackPart.h"

namespace dog {

void BulletSetParentC::OnFirstRun() {
    auto* a = GetComponent<AttackPart>();
    if (a) hitEffect_ = a->hitEffect;
    if (setRotation) transform().SetEulerAngles(rotationSetTo);
    if (SceneObject* owner = a ? a->shooter.get() : nullptr) {
        object().SetParent(owner);
        const glm::vec3 p = transform().position();
        // Only z is taken from the owner; x and y stay as they are after parenting.
        transform().SetPosition({p.x, p.y, owner->transform().position().z});
    }
    // Scheduled even without an AttackPart or a shooter, so the effect still ends.
    world().Destroy(&object(), duration);
}

void BulletSetParentC::OnVolumeEnter(Collider& other) {
    if (penetrate || !other.object().CompareTag("Wall")) return;
    if (hitEffect_) world().Instantiate(hitEffect_, transform().position(), transform().rotation());
    world().Destroy(&object());
}

void BulletSetParentC::Describe(TypeBuilder<BulletSetParentC>& t) {
    using B = BulletSetParentC;
    t.Field("duration", &B::duration)
        .Field("penetrate", &B::penetrate)
        .Field("setRotation", &B::setRotation)
        .Field("rotationSetTo", &B::rotationSetTo);
}

}  // namespace dog
