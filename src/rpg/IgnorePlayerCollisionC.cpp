/*
 * Runs a one-shot sequence that waits, looks up both colliders and registers the pair with the
 * physics world.
 */
#include "rpg/IgnorePlayerCollisionC.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/GlobalConditionC.h"

namespace dog {

void IgnorePlayerCollisionC::OnFirstRun() {
    StartSequence(IgnoreLater());
}

Sequence IgnorePlayerCollisionC::IgnoreLater() {
    co_await WaitSeconds(0.2);
    // Read after the wait, so a main player set in the meantime is found; there is no retry.
    SceneObject* p = GlobalConditionC::mainPlayer.get();
    if (!p) co_return;
    auto* mine = GetComponent<Collider>();
    auto* theirs = p->GetComponent<Collider>();
    if (mine && theirs) world().System<PhysicsWorld>().IgnoreCollision(*theirs, *mine);
}

}  // namespace dog
