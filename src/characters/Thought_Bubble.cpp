/*
 * Drives the bubble object from the button's down and up edges; between them it keeps its state.
 */
#include "characters/Thought_Bubble.h"

namespace dog {

void Thought_Bubble::OnFirstRun() {
    fire1_.Resolve(world());
    emote::Show(thoughtBubbleFX, false);
}

void Thought_Bubble::OnFrame() {
    if (fire1_.Down(world())) ThoughtBubbleOn();
    if (fire1_.Up(world())) emote::Show(thoughtBubbleFX, false);
}

// Also registered as an op; when it is called that way, nothing here hides the bubble before the
// next button release.
void Thought_Bubble::ThoughtBubbleOn() {
    emote::Show(thoughtBubbleFX, true);
}

void Thought_Bubble::Describe(TypeBuilder<Thought_Bubble>& t) {
    t.Field("thoughtBubbleFX", &Thought_Bubble::thoughtBubbleFX)
        .Op("ThoughtBubbleOn", &Thought_Bubble::ThoughtBubbleOn);
}

}  // namespace dog
