/*
 * Holds a projectile in place for a delay, then flies it with BulletShotC's static helpers. The
 * first run prepares it and starts Launch, which sets the flag that lets OnFrame move it. Wall
 * contact counts during the wait too.
 */
#include "rpg/combat/DelayBulletMove.h"

#include "platform/engine/World.h"
#include "rpg/combat/BulletShotC.h"

namespace dog {

void DelayBulletMove::OnFirstRun() {
    BulletShotC::Prepare(*this, hitEffect);
    StartSequence(Launch());
}

Sequence DelayBulletMove::Launch() {
    co_await WaitSeconds(delay);
    moving_ = true;
    // Counted from the launch, so 1 s of delay and 1 s of duration make 2 s of life.
    world().Destroy(&object(), duration);
}

void DelayBulletMove::OnFrame() {
    if (moving_) BulletShotC::Fly(*this, relativeDirection, speed);
}

void DelayBulletMove::OnVolumeEnter(Collider& other) {
    BulletShotC::HitWall(*this, hitEffect, other);
}

void DelayBulletMove::Describe(TypeBuilder<DelayBulletMove>& t) {
    using D = DelayBulletMove;
    t.Field("delay", &D::delay)
        .Field("speed", &D::speed)
        .Field("relativeDirection", &D::relativeDirection)
        .Field("duration", &D::duration)
        .Field("shooterTag", &D::shooterTag)
        .Field("hitEffect", &D::hitEffect);
}

}  // namespace dog
