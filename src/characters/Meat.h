#pragma once
// A piece of meat lying in the level: the player's dog picks it up by
// walking into its volume. It disappears, the carried meat and the effect
// show, and the path guide leads on to `FinalDestination`. Once only.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Collider;

class Meat : public Component {
  public:
    Ref<SceneObject> FinalDestination;  // the path guide's next goal
    Ref<SceneObject> Finalparticle;     // an effect shown at the pick-up

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<Meat>& t);
};

}  // namespace dog
