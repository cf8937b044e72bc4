/*
 * Runs the Zzz particles and the snoring together, from button press to release.
 */
#include "characters/Sleeping.h"

namespace dog {

void Sleeping::OnFirstRun() {
    fire1_.Resolve(world());
    emote::Show(sleepingFX, false);
}

void Sleeping::OnFrame() {
    if (fire1_.Down(world())) {
        // The object is activated first, so that pieces placed under it are active when told to
        // play.
        emote::Show(sleepingFX, true);
        emote::Play(sleepingZzz);
        emote::Play(snoring);
    }
    if (fire1_.Up(world())) {
        emote::Stop(sleepingZzz);
        emote::Stop(snoring);
    }
}

void Sleeping::Describe(TypeBuilder<Sleeping>& t) {
    t.Field("sleepingFX", &Sleeping::sleepingFX)
        .Field("sleepingZzz", &Sleeping::sleepingZzz)
        .Field("snoring", &Sleeping::snoring);
}

}  // namespace dog
