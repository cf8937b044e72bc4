#pragma once
// Sleep over a character: "Fire1" down shows the Zzz and starts them and the
// snoring; "Fire1" up stops both (the effect stays shown).
#include "characters/EmoteParts.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Sleeping : public Component {
  public:
    Ref<SceneObject> sleepingFX;
    Ref<ParticleSystem> sleepingZzz;
    Ref<AudioSource> snoring;

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Sleeping>& t);

  private:
    emote::Fire1 fire1_;
};

}  // namespace dog
