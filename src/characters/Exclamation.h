#pragma once
// An exclamation mark over a character: each "Fire1" press shows it for 2 s.
// Presses do not extend each other: the first one's end hides it.
#include "characters/EmoteParts.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Exclamation : public Component {
  public:
    static constexpr double kShowSeconds = 2;

    Ref<SceneObject> exclamationFX;

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Exclamation>& t);

  private:
    Sequence ExclamationOn();
    emote::Fire1 fire1_;
};

}  // namespace dog
