/*
 * Switches one object on the button's two edges and does nothing in the frames between.
 */
#include "characters/Speech_Bubble.h"

namespace dog {

void Speech_Bubble::OnFirstRun() {
    fire1_.Resolve(world());
    emote::Show(speechBubbleFX, false);
}

void Speech_Bubble::OnFrame() {
    if (fire1_.Down(world())) SpeechBubbleOn();
    // Checked after the press, so a down and an up in one frame leave the bubble hidden.
    if (fire1_.Up(world())) emote::Show(speechBubbleFX, false);
}

void Speech_Bubble::SpeechBubbleOn() {
    emote::Show(speechBubbleFX, true);
}

void Speech_Bubble::Describe(TypeBuilder<Speech_Bubble>& t) {
    t.Field("speechBubbleFX", &Speech_Bubble::speechBubbleFX)
        .Op("SpeechBubbleOn", &Speech_Bubble::SpeechBubbleOn);
}

}  // namespace dog
