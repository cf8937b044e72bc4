/*
 * Moves the bar a step each frame and, once its motion allows, starts a timed sequence that lights
 * the green backgrounds. OnFirstRun fixes the level and the target fill; OnFrame then follows one
 * of two paths, chosen by whether that level is 0. The flags act as latches that carry the phase
 * from one frame to the next.
 */
#include "front_end/LevelSelectionAnimation.h"

#include "front_end/ContentLevelSelection.h"
#include "platform/engine/World.h"

namespace dog {

void LevelSelectionAnimation::OnFirstRun() {
    stopFillerleft = false;
    totallevels = 10;
    currentlevel = ContentLevelSelection::ScreenLevel(world());
    // Level 4 gives a target of 0.4, and level 12 gives 1.2.
    fillvalue = (1.0f / static_cast<float>(totallevels)) * static_cast<float>(currentlevel);
    checkrightfill = false;
}

void LevelSelectionAnimation::OnFrame() {
    Image* bar = YellowBar.get();
    const float dt = world().time().deltaTime();
    if (bar && currentlevel != 0 && !stopFillerleft) {
        bar->fillOrigin = 0;
        bar->SetFillAmount(bar->fillAmount() + dt * kFillRate);
        // From empty, a target of 0.4 is met after about 0.8 s. A target of 1.1 is never met by a
        // fill that stops at 1, so the flag stays down and no green lights.
        if (fillvalue <= bar->fillAmount()) {
            enablebggreen = true;
            stopFillerleft = true;
        }
    }
    if (bar && currentlevel == 0 && !stopFiller) {
        if (!checkrightfill) bar->SetFillAmount(bar->fillAmount() + dt * kSweepRate);
        // checkrightfill keeps the drain going: the first step down takes the bar below 1.0, and
        // without the latch the next frame would fill it again.
        if (bar->fillAmount() >= 1.0f || checkrightfill) {
            enablebggreen = true;
            checkrightfill = true;
            bar->fillOrigin = 0;
            bar->SetFillAmount(bar->fillAmount() - dt * kFillRate);
            if (bar->fillAmount() <= fillvalue) stopFiller = true;
        }
    }
    if (enablebggreen) {
        enablebggreen = false;
        // Level 0 raises the flag every frame of its drain with nothing to
        // light: one run of the sequence is all the screen needs.
        if (!greensStarted_) {
            greensStarted_ = true;
            StartSequence(LightGreens(currentlevel));
        }
    }
}

// Waits before each light: level 3 lights entries 0, 1 and 2 at 0.25, 0.5 and 0.75 s. Entries
// missing from the list are skipped, and a count of 0 ends at once.
Sequence LevelSelectionAnimation::LightGreens(int count) {
    for (int i = 0; i < count; ++i) {
        co_await WaitSeconds(kGreenEvery);
        if (static_cast<std::size_t>(i) < greenBg.size())
            if (SceneObject* g = greenBg[static_cast<std::size_t>(i)].get()) g->SetActive(true);
    }
}

void LevelSelectionAnimation::Describe(TypeBuilder<LevelSelectionAnimation>& t) {
    using M = LevelSelectionAnimation;
    t.Field("YellowBar", &M::YellowBar)
        .Field("greenBg", &M::greenBg)
        .Field("currentlevel", &M::currentlevel)
        .Field("totallevels", &M::totallevels)
        .Field("fillvalue", &M::fillvalue)
        .Field("checkrightfill", &M::checkrightfill)
        .Field("stopFiller", &M::stopFiller)
        .Field("stopFillerleft", &M::stopFillerleft)
        .Field("enablebggreen", &M::enablebggreen);
}

}  // namespace dog
