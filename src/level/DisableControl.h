#pragma once
// A tutorial course trigger past the jump: when the dog walks in it hides the
// jump hint and shows the sprint hint again. Named "JumpDone", it also shows
// the tutorial's instruction 2 (run).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class DisableControl : public Component {
  public:
    Ref<SceneObject> jumphand;    // hint hidden
    Ref<SceneObject> Sprinthand;  // hint shown

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<DisableControl>& t);
};

}  // namespace dog
