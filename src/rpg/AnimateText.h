#pragma once
// The dialogue typewriter: StartAnimate(text) types the page one letter each
// `delay` seconds of real time (it types while the game is paused); "e",
// Return, "Fire1" or "Jump" shows the whole page at once, and on a finished
// page asks the source event to close it.
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"

namespace dog {

// A dialogue page of scene data.
struct TextDialogue {
    std::string textLine1, textLine2, textLine3, textLine4;
    static void Describe(TypeBuilder<TextDialogue>& t);
};

class AnimateText : public Component {
  public:
    Ref<ScriptedEvent> source;  // the event that owns the dialogue; may be unset
    Ref<Text> textUI;
    float delay = 0.05f;       // s per letter
    std::string wordComplete;  // the full page

    void StartAnimate(std::string text);
    // The toolkit's dialogue names the event showing the page.
    void SetDialogueSource(SceneObject* eventObject);
    bool typing() const { return begin_; }
    const std::string& shown() const { return showText_; }

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<AnimateText>& t);

  private:
    void UseOwnLabel();
    void DoneText();
    void Baga();
    Sequence BagaSequence();
    float wait_ = 0.0f;
    bool begin_ = false;
    std::string showText_;
    std::size_t i_ = 0;
    long startedFrame_ = -1;  // the key that opened the page must not also skip it
};

}  // namespace dog
