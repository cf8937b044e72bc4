#pragma once
// Shows the success panel's stars; bound in the scene (an animation event,
// a cutscene signal or a button).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class EnableStar : public Component {
  public:
    Ref<SceneObject> Stars;

    void OnEnableStar();

    static void Describe(TypeBuilder<EnableStar>& t);
};

}  // namespace dog
