#pragma once
// Love hearts over a character: "Fire1" down shows them and starts the hearts
// and the sound; "Fire1" up stops hearts and sound (the effect stays shown).
#include "characters/EmoteParts.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Love_Hearts : public Component {
  public:
    Ref<SceneObject> loveHeartsFX;
    Ref<ParticleSystem> loveHearts;
    Ref<AudioSource> loveAudio;

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Love_Hearts>& t);

  private:
    emote::Fire1 fire1_;
};

}  // namespace dog
