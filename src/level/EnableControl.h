#pragma once
// A tutorial course trigger: when the dog walks in it reveals a control,
// barks, and hides the pointing hands. Named "EnableJump" or "EnableAttack",
// it also shows the tutorial's instruction 3 or 4.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class AudioSource;

class EnableControl : public Component {
  public:
    Ref<SceneObject> Btn;   // the control revealed
    Ref<SceneObject> Hand;  // hints hidden; each may be empty
    Ref<SceneObject> Hand1;
    Ref<AudioSource> barking;

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<EnableControl>& t);
};

}  // namespace dog
