#pragma once
// Tears on a character: each "Fire1" press shows the effect and runs both
// eyes' tears for 3 s. Presses do not extend each other.
#include "characters/EmoteParts.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Crying : public Component {
  public:
    static constexpr double kCrySeconds = 3;

    Ref<SceneObject> cryingFX;
    Ref<ParticleSystem> tears_RightEye;
    Ref<ParticleSystem> tears_LeftEye;

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Crying>& t);

  private:
    Sequence Crying_On();
    emote::Fire1 fire1_;
};

}  // namespace dog
