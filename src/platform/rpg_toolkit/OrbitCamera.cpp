/*
 * Places the camera behind and above its target each frame, adds any running shake, then turns it
 * to the target. Shake only stores strength and time; OnFrame spends them.
 */
#include "platform/rpg_toolkit/OrbitCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void OrbitCamera::Shake(float amount) {
    shakeAmount_ = amount;
    shakeLeft_ = shakeDuration;
}

void OrbitCamera::OnFrame() {
    // The early return also pauses a running shake.
    if (!target || RpgGlobals::freezeCam) return;
    const Transform& t = target->transform();
    glm::vec3 pos = t.position() - t.forward() * distance + glm::vec3(0, height, 0);
    if (shakeLeft_ > 0 && shakeDuration > 0) {
        // The jolt shrinks with the time left: amount 0.2 with 0.15 of 0.3 s left gives up to 0.1
        // m per axis.
        const float k = shakeAmount_ * shakeLeft_ / shakeDuration;
        Random& r = world().random();
        pos += glm::vec3(r.Range(-k, k), r.Range(-k, k), r.Range(-k, k));
        shakeLeft_ -= world().time().deltaTime();
    }
    transform().SetPosition(pos);
    const glm::vec3 look = t.position() - pos;
    // With no distance to the target there is no direction to look in, so the old rotation stays.
    if (glm::length(look) > 1e-4f) transform().SetRotation(LookRotation(look));
}

void OrbitCamera::Describe(TypeBuilder<OrbitCamera>& t) {
    t.Field("target", &OrbitCamera::target)
        .Field("distance", &OrbitCamera::distance)
        .Field("height", &OrbitCamera::height)
        .Field("shakeDuration", &OrbitCamera::shakeDuration)
        .Op("Shake", &OrbitCamera::Shake);
}

}  // namespace dog
