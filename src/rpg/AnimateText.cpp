/*
 * Types wordComplete into the label: showText_ is the part shown, i_ the next letter and begin_
 * true while typing. StartAnimate resets these, and OnFrame handles the skip keys before it adds a
 * letter and updates the label. DoneText gives those keys their two meanings, first filling the
 * page and then asking the source to close it.
 */
#include "rpg/AnimateText.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace dog {

void AnimateText::UseOwnLabel() {
    if (!textUI) textUI = GetComponent<Text>();
}

void AnimateText::OnFirstRun() {
    UseOwnLabel();
    // Lets a page set in scene data start typing without a call to StartAnimate.
    begin_ = true;
}

void AnimateText::StartAnimate(std::string text) {
    UseOwnLabel();
    i_ = 0;
    begin_ = true;
    wordComplete = std::move(text);
    showText_.clear();
    startedFrame_ = world().time().frameCount();
}

void AnimateText::SetDialogueSource(SceneObject* eventObject) {
    // A null object, or one without a ScriptedEvent, unsets the source; a skip key on a finished
    // page then does nothing.
    source = eventObject ? eventObject->GetComponent<ScriptedEvent>() : nullptr;
}

void AnimateText::OnFrame() {
    if (!textUI) return;
    const Input& in = world().System<Input>();
    const bool skip = in.GetKeyDown("e") || in.GetKeyDown("return") || in.GetButtonDown("Fire1") ||
                      in.GetButtonDown("Jump");
    if (skip && startedFrame_ != world().time().frameCount()) DoneText();
    if (begin_) {
        // At most one letter is added per frame and the wait restarts from 0: with delay 0.05 and
        // frames of 0.02 s, a letter comes every fourth frame.
        if (wait_ >= delay) {
            if (!wordComplete.empty() && i_ < wordComplete.size()) showText_ += wordComplete[i_++];
            wait_ = 0;
            // An empty page also ends here, without adding a letter.
            if (i_ >= wordComplete.size()) begin_ = false;
        } else {
            wait_ += world().time().unscaledDeltaTime();
        }
    }
    textUI->SetText(showText_);
}

void AnimateText::DoneText() {
    if (begin_) {
        showText_ = wordComplete;
        if (textUI) textUI->SetText(showText_);
        begin_ = false;
    } else if (source) {
        source->FinishDialogue();
    }
}

void AnimateText::Baga() {
    StartSequence(BagaSequence());
}

Sequence AnimateText::BagaSequence() {
    world().time().SetTimeScale(1.0f);
    co_await WaitSeconds(1.5);
    // Stops typing where it stands; the rest of the page is not filled in, and the next skip key
    // goes to the source.
    begin_ = false;
}

void TextDialogue::Describe(TypeBuilder<TextDialogue>& t) {
    t.Field("textLine1", &TextDialogue::textLine1)
        .Field("textLine2", &TextDialogue::textLine2)
        .Field("textLine3", &TextDialogue::textLine3)
        .Field("textLine4", &TextDialogue::textLine4);
}

void AnimateText::Describe(TypeBuilder<AnimateText>& t) {
    using A = AnimateText;
    t.Field("source", &A::source)
        .Field("textUI", &A::textUI)
        .Field("delay", &A::delay)
        .Field("wordComplete", &A::wordComplete)
        .Op("StartAnimate", &A::StartAnimate)
        .Op("SetDialogueSource", &A::SetDialogueSource)
        .Op("Baga", &A::Baga);
}

}  // namespace dog
