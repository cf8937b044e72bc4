#pragma once
// A gift box on the swing's path: the mate riding past (a body tagged "Mate")
// opens it by enabling its Animator; the opening animation's event shows the
// coin effect and the gift goes 1.5 s later. Only a visual: no coins are added.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class SwingGift : public Component {
  public:
    static constexpr double kRemoveDelay = 1.5;  // s from the coin effect to the gift gone

    Ref<SceneObject> Coins;  // coin effect; may be empty (then the gift stays)

    void OnVolumeEnter(Collider& other) override;
    void PlayEffect();  // bound to the opening animation's event

    static void Describe(TypeBuilder<SwingGift>& t);

  private:
    Sequence RemoveLater();
};

}  // namespace dog
