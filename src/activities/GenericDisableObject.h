#pragma once
// Whenever its object is shown, hides another one (the level's cat).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GenericDisableObject : public Component {
  public:
    Ref<SceneObject> LevelCat;  // hidden each time this object is enabled

    void OnEnable() override;

    static void Describe(TypeBuilder<GenericDisableObject>& t) {
        t.Field("LevelCat", &GenericDisableObject::LevelCat);
    }
};

}  // namespace dog
