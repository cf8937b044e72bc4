/*
 * Applies one speed to every listed clip, provided the model and its LegacyAnimation are found. If
 * either is missing, it logs a message and leaves the speeds as they were; there is no later
 * retry.
 */
#include "world/SetAnimationSpeedC.h"

#include "platform/engine/Console.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/World.h"

namespace dog {

void SetAnimationSpeedC::OnFirstRun() {
    SceneObject* m = model.get();
    if (!m) {
        world().console().Log("Please assign the model");
        return;
    }
    auto* anim = m->GetComponent<LegacyAnimation>();
    if (!anim) {
        world().console().Logf("SetAnimationSpeedC on '{}': '{}' has no LegacyAnimation",
                               object().Path(), m->Path());
        return;
    }
    for (const std::string& clip : animations) anim->SetSpeed(clip, speed);
}

}  // namespace dog
