/*
 * Plays the hearts and their sound between button down and button up; the effect object is hidden
 * only at the start.
 */
#include "characters/Love_Hearts.h"

namespace dog {

void Love_Hearts::OnFirstRun() {
    fire1_.Resolve(world());
    emote::Show(loveHeartsFX, false);
}

void Love_Hearts::OnFrame() {
    if (fire1_.Down(world())) {
        emote::Show(loveHeartsFX, true);
        emote::Play(loveHearts);
        emote::Play(loveAudio);
    }
    // Tested apart from the press, so a down and an up in the same frame start and then stop both.
    if (fire1_.Up(world())) {
        emote::Stop(loveHearts);
        emote::Stop(loveAudio);
    }
}

void Love_Hearts::Describe(TypeBuilder<Love_Hearts>& t) {
    t.Field("loveHeartsFX", &Love_Hearts::loveHeartsFX)
        .Field("loveHearts", &Love_Hearts::loveHearts)
        .Field("loveAudio", &Love_Hearts::loveAudio);
}

}  // namespace dog
