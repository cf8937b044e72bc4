#pragma once
// The player character's fighting side as other pieces see it: the pet it has
// summoned, the screen widgets it drives (the interaction button and its text,
// the aim icon; used when useCanvas is set) and the main camera of the run.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class PlayerCombat : public Component {
  public:
    Ref<SceneObject> pet;
    Ref<SceneObject> activatorButton;
    Ref<Text> activatorText;
    Ref<SceneObject> aimIcon;
    bool useCanvas = false;

    // The camera that follows the player through scene changes, once one is set.
    static inline Ref<SceneObject> mainCam;

    static void Describe(TypeBuilder<PlayerCombat>& t);
};

}  // namespace dog
