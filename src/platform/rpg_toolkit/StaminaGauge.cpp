/*
 * Drains stamina while the run button is held, refills it otherwise, and mirrors the result on the
 * bar.
 */
#include "platform/rpg_toolkit/StaminaGauge.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace dog {

void StaminaGauge::OnFrame() {
    Input& input = world().System<Input>();
    const float dt = world().time().deltaTime();
    const bool running =
        !runButton.empty() && input.HasButton(runButton) && input.GetButton(runButton);
    // The clamp needs maxStamina to be at least 0. With 1 left, a drain of 20 over 0.1 s gives -1,
    // held at 0.
    stamina = std::clamp(stamina + (running ? -drainRate : regainRate) * dt, 0.0f, maxStamina);
    // Stamina is updated before this return, so it also works without a bar.
    if (!useCanvas || !staminaBar) return;
    staminaBar->SetFillAmount(maxStamina > 0 ? stamina / maxStamina : 0.0f);
    if (staminaBorder) staminaBorder->SetActive(stamina < maxStamina);
}

void StaminaGauge::Describe(TypeBuilder<StaminaGauge>& t) {
    using S = StaminaGauge;
    t.Field("staminaBorder", &S::staminaBorder)
        .Field("staminaBar", &S::staminaBar)
        .Field("useCanvas", &S::useCanvas)
        .Field("stamina", &S::stamina)
        .Field("maxStamina", &S::maxStamina)
        .Field("drainRate", &S::drainRate)
        .Field("regainRate", &S::regainRate)
        .Field("runButton", &S::runButton);
}

}  // namespace dog
