/*
 * Runs a timed ride in two stages joined by `allowtimer_`. fade() starts EnableMate, which waits,
 * swaps the scene objects and raises the flag; from then on OnFrame passes the slider's value to
 * the animator and counts `time` down. At zero OnFrame lowers the flag and hands over to the HUD.
 * fadetrue() only shows the canvas and the fade, so the ride needs the separate call to fade().
 */
#include "activities/FarisWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/SetActiveIfSet.h"
#include "level/GUIManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"

namespace dog {

void FarisWheel::OnCreate() {
    instance = this;
}

void FarisWheel::OnDestroy() {
    // Another wheel may have taken over `instance` since; only the current holder clears it.
    if (instance.get() == this) instance = nullptr;
}

void FarisWheel::OnFirstRun() {
    allowtimer_ = false;
}

void FarisWheel::fadetrue() {
    if (Canvas* canvas = ControlsCanvas.get()) canvas->SetEnabled(true);
    SetActiveIfSet(fadepanel, true);
}

void FarisWheel::fade() {
    StartSequence(EnableMate());
}

// A second run repeats the switches and leaves the time left alone.
Sequence FarisWheel::EnableMate() {
    co_await WaitSeconds(kSeatDelay);
    SetActiveIfSet(wheel1, false);
    SetActiveIfSet(wheel2, true);
    SetActiveIfSet(sliderpanel, true);
    allowtimer_ = true;
    SetActiveIfSet(mate1, false);
    SetActiveIfSet(mate2, true);
}

void FarisWheel::OnFrame() {
    if (!allowtimer_) return;
    Animator* wheel = anim.get();
    if (wheel) {
        if (Slider* s = slider.get()) wheel->SetFloat("Speed", s->value());
        world().console().Logf("Animator Speed :{}", wheel->speed);
    } else {
        // A missing animator does not stop the ride: the countdown below still runs and can end
        // the level.
        ContentError("anim", "FarisWheel on '" + object().Path() +
                                 "': no wheel animator set; the slider turns nothing");
    }
    // The label can read 0 before the ride ends: with 0.4 s left it rounds to 0, yet the check
    // below still returns.
    time -= world().time().deltaTime();
    // Whole seconds, rounded half away from zero; never "-0" in the last frame.
    if (Text* label = timer.get()) label->SetText(std::to_string(std::max(0L, std::lround(time))));
    if (time > 0) return;
    // Lowered before the HUD is told, so that the following frames return at the top instead of
    // reporting success again.
    allowtimer_ = false;
    if (GUIManager* hud = GUIManager::instance.get())
        hud->ShowSuccess();
    else
        ContentError("hud", "FarisWheel on '" + object().Path() +
                                "': no GUIManager in the scene; the ride cannot end the level");
}

void FarisWheel::Describe(TypeBuilder<FarisWheel>& t) {
    t.Field("ControlsCanvas", &FarisWheel::ControlsCanvas)
        .Field("sliderpanel", &FarisWheel::sliderpanel)
        .Field("slider", &FarisWheel::slider)
        .Field("anim", &FarisWheel::anim)
        .Field("mate1", &FarisWheel::mate1)
        .Field("mate2", &FarisWheel::mate2)
        .Field("fadepanel", &FarisWheel::fadepanel)
        .Field("wheel1", &FarisWheel::wheel1)
        .Field("wheel2", &FarisWheel::wheel2)
        .Field("timer", &FarisWheel::timer)
        .Field("time", &FarisWheel::time)
        .Op("fadetrue", &FarisWheel::fadetrue)
        .Op("fade", &FarisWheel::fade);
}

}  // namespace dog
