#pragma once
// A thought bubble over a character, shown while "Fire1" is held: down shows it, up hides it.
#include "characters/EmoteParts.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Thought_Bubble : public Component {
  public:
    Ref<SceneObject> thoughtBubbleFX;

    void ThoughtBubbleOn();  // shows it

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Thought_Bubble>& t);

  private:
    emote::Fire1 fire1_;
};

}  // namespace dog
