/*
 * Moves a projectile in a straight line and ends it at a wall or when its time is up. The static
 * helpers hold the behaviour and take the component and its settings as arguments, so another
 * mover can use them without inheriting; the hooks only forward to them. Prepare has to run before
 * the first wall hit, because it fills in the effect that HitWall spawns.
 */
#include "rpg/combat/BulletShotC.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rpg_toolkit/AttackPart.h"

namespace dog {

void BulletShotC::Prepare(Component& self, TemplateRef& hitEffect) {
    // Without an AttackPart, a hitEffect set on the component itself stays in use.
    if (auto* a = self.GetComponent<AttackPart>()) hitEffect = a->hitEffect;
    // Moved by its transform, so nothing it touches pushes it off course.
    if (auto* body = self.GetComponent<Rigidbody>()) body->isKinematic = true;
}

// The direction is not normalised, so its length scales the speed: (0, 0, 2) at 20 m/s covers 40 m
// each second.
void BulletShotC::Fly(Component& self, glm::vec3 relativeDirection, float speed) {
    Transform& t = self.transform();
    const float dt = self.world().time().deltaTime();
    t.SetPosition(t.position() + t.rotation() * relativeDirection * speed * dt);
}

void BulletShotC::HitWall(Component& self, const TemplateRef& hitEffect, Collider& other) {
    if (!other.object().CompareTag("Wall")) return;
    World& w = self.world();
    Transform& t = self.transform();
    if (hitEffect) w.Instantiate(hitEffect, t.position(), t.rotation());
    if (auto* a = self.GetComponent<AttackPart>(); a && a->bombEnable) a->ExplosionDamage();
    w.Destroy(&self.object());
}

void BulletShotC::OnFirstRun() {
    Prepare(*this, hitEffect);
    world().Destroy(&object(), duration);
}

void BulletShotC::OnFrame() {
    Fly(*this, relativeDirection, Speed);
}

void BulletShotC::OnVolumeEnter(Collider& other) {
    HitWall(*this, hitEffect, other);
}

void BulletShotC::Describe(TypeBuilder<BulletShotC>& t) {
    using B = BulletShotC;
    t.Field("Speed", &B::Speed)
        .Field("relativeDirection", &B::relativeDirection)
        .Field("duration", &B::duration)
        .Field("shooterTag", &B::shooterTag)
        .Field("hitEffect", &B::hitEffect);
}

}  // namespace dog
