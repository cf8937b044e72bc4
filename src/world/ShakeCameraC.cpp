#include "world/ShakeCameraC.h"

#include "platform/engine/Camera.h"

namespace dog {

void ShakeCameraC::OnFirstRun() {
    Camera* cam = Camera::main(world());
    if (!cam) return;
    if (auto* shaker = cam->object().GetComponent<CameraShaker>())
        shaker->Shake(shakeValue, shakeDuration);
}

}  // namespace dog
