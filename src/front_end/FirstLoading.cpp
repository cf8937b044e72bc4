/*
 * Advances the boot progress frame by frame and starts the scene change from that same value, with
 * or without a bar to draw it on.
 */
#include "front_end/FirstLoading.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace dog {

void FirstLoading::OnFirstRun() {
    if (Filler)
        fill_ = Filler->fillAmount();
    else
        world().console().Logf(
            "FirstLoading on '{}' has no Filler image; the boot bar will not show",
            object().Path());
}

void FirstLoading::OnFrame() {
    // The image's own amount is the starting point when there is one; otherwise fill_ carries the
    // progress between frames.
    float base = Filler ? Filler->fillAmount() : fill_;
    fill_ = std::min(1.0f, base + world().time().deltaTime() * kFillPerSecond);
    if (Filler) Filler->SetFillAmount(fill_);
    if (fill_ > kSwitchAt) world().LoadScene("MainMenu");
}

void FirstLoading::Describe(TypeBuilder<FirstLoading>& t) {
    t.Field("Filler", &FirstLoading::Filler);
}

}  // namespace dog
