#pragma once
// A speech bubble over a character, shown while "Fire1" is held: down shows it, up hides it.
#include "characters/EmoteParts.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Speech_Bubble : public Component {
  public:
    Ref<SceneObject> speechBubbleFX;

    void SpeechBubbleOn();  // shows it

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Speech_Bubble>& t);

  private:
    emote::Fire1 fire1_;
};

}  // namespace dog
