#pragma once
// On the player's dog in free roam: meeting a level trigger ("levelonetriggerd",
// with a LevelsTrig) opens the play-level offer and rebinds the HUD's confirm
// button (GUIManager::playlevelsyes) to YesPlaylvl, so it always plays the
// level of the trigger met last. Confirming enters that career level with
// "FreeRoamMode" 3, whose Next returns to free roam.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class World;

class TriggersToLevel : public Component {
  public:
    static inline int triggerindex = 0;  // the level offered last

    Ref<SceneObject> PlayLevelPanel;  // asks whether to play the offered level

    void OnVolumeEnter(Collider& other) override;
    void YesPlaylvl();  // the confirm button's one action

    static void Describe(TypeBuilder<TriggersToLevel>& t);

  private:
    static void PlayOffered(World& world);
};

}  // namespace dog
