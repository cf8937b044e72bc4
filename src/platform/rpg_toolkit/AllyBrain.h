#pragma once
// A pet's brain: it walks after its master at `speed`, stopping
// followDistance short of it and facing where it goes. Without a master it
// stays where it is.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class AllyBrain : public Component {
  public:
    Ref<SceneObject> master;
    float followDistance = 2.0f;  // m
    float speed = 5.0f;           // m/s

    void OnFrame() override;
    static void Describe(TypeBuilder<AllyBrain>& t);
};

}  // namespace dog
