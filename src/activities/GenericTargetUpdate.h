#pragma once
// Moves the path guide on when this object goes away: switched off or
// destroyed, it hands the guide its next destination.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GenericTargetUpdate : public Component {
  public:
    Ref<SceneObject> target;  // the guide's next destination; may be empty

    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<GenericTargetUpdate>& t) {
        t.Field("target", &GenericTargetUpdate::target);
    }

  private:
    void Hand();
};

}  // namespace dog
