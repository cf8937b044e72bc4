#include "world/ShakeCameraC.h"

#include "platform/engine/Camera.h"
#include "platform/rpg_toolkit/OrbitCamera.h"

namespace dog {

void ShakeCameraC::OnFirstRun() {
    Camera* cam = Camera::main(world());
    if (!cam) return;
    // The action layer's orbit camera shakes itself; the dog levels' camera has a CameraShake.
    if (auto* orbit = cam->object().GetComponent<OrbitCamera>()) {
        orbit->shakeDuration = shakeDuration;
        orbit->Shake(shakeValue);
    } else if (auto* shake = cam->object().GetComponent<CameraShake>()) {
        shake->Shake(shakeValue, shakeDuration);
    }
}

}  // namespace dog
