#pragma once
// A gift on the way: when the player's dog reaches its volume the gift opens
// (its Animator is enabled), one object is swapped for another and the path
// guide leads on to the shown one. No guard: every entry repeats this. The
// coin effect is only a visual, shown by the opening animation's event.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GiftBox : public Component {
  public:
    Ref<SceneObject> OffObject;    // hidden when reached; may be empty
    Ref<SceneObject> OnObject;     // shown when reached, the guide's next destination; may be empty
    Ref<SceneObject> CoinsEffect;  // shown by PlayEffect; may be empty

    void OnVolumeEnter(Collider& other) override;
    void PlayEffect();  // bound to the opening animation's event

    static void Describe(TypeBuilder<GiftBox>& t);
};

}  // namespace dog
