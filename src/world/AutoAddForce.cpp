/*
 * Pushes a body once, looking for a Rigidbody on its own object when no target was assigned.
 */
#include "world/AutoAddForce.h"

#include "platform/engine/SceneObject.h"

namespace dog {

void AutoAddForce::OnFirstRun() {
    if (!target) target = object().GetComponent<Rigidbody>();
    // With neither a target nor a body of its own, the push is skipped.
    if (Rigidbody* body = target.get())
        body->AddForce(transform().TransformDirection(direction) * force, ForceMode::Force);
}

}  // namespace dog
