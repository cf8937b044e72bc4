#pragma once
// Grants the player character expGain experience when it first runs (a quest
// reward, a defeated foe's drop); nothing when no player is in the scene.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GainEXPC : public Component {
  public:
    int expGain = 20;

    void OnFirstRun() override;
    static void Describe(TypeBuilder<GainEXPC>& t);

  private:
    Ref<SceneObject> player_;
};

}  // namespace dog
