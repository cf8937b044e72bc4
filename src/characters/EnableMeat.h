#pragma once
// The meat the dog carries once it has picked up the butcher's meat: hidden
// until the pick-up shows it. The newest created is `instance`.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class EnableMeat : public Component {
  public:
    static inline Ref<EnableMeat> instance;

    Ref<SceneObject> meat;  // shown at the pick-up

    void OnMeat();

    void OnCreate() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<EnableMeat>& t);
};

}  // namespace dog
