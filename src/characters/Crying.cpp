/*
 * Polls "Fire1" each frame, through an input resolved once at first run, and starts a timed tears
 * sequence per press.
 */
#include "characters/Crying.h"

namespace dog {

void Crying::OnFirstRun() {
    fire1_.Resolve(world());
    emote::Show(cryingFX, false);
}

void Crying::OnFrame() {
    if (fire1_.Down(world())) StartSequence(Crying_On());
}

Sequence Crying::Crying_On() {
    emote::Show(cryingFX, true);
    emote::Play(tears_RightEye);
    emote::Play(tears_LeftEye);
    // Suspends only this sequence; OnFrame keeps running and can start another meanwhile.
    co_await WaitSeconds(kCrySeconds);
    emote::Stop(tears_RightEye);
    emote::Stop(tears_LeftEye);
    emote::Show(cryingFX, false);
}

void Crying::Describe(TypeBuilder<Crying>& t) {
    t.Field("cryingFX", &Crying::cryingFX)
        .Field("tears_RightEye", &Crying::tears_RightEye)
        .Field("tears_LeftEye", &Crying::tears_LeftEye);
}

}  // namespace dog
