/*
 * Hides the mark at the start, then runs a timed show-and-hide sequence for each button press.
 */
#include "characters/Exclamation.h"

namespace dog {

void Exclamation::OnFirstRun() {
    fire1_.Resolve(world());
    emote::Show(exclamationFX, false);
}

void Exclamation::OnFrame() {
    if (fire1_.Down(world())) StartSequence(ExclamationOn());
}

// Each run keeps its own timer: with presses at 0 s and 1.5 s, the first run hides the mark at 2
// s.
Sequence Exclamation::ExclamationOn() {
    emote::Show(exclamationFX, true);
    co_await WaitSeconds(kShowSeconds);
    emote::Show(exclamationFX, false);
}

void Exclamation::Describe(TypeBuilder<Exclamation>& t) {
    t.Field("exclamationFX", &Exclamation::exclamationFX);
}

}  // namespace dog
