#pragma once
// Whenever its object is switched off (or destroyed), switches off a group.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Ondisbale : public Component {
  public:
    std::vector<Ref<SceneObject>> TurnOff;  // deactivated in list order

    void OnDisable() override;
    static void Describe(TypeBuilder<Ondisbale>& t) { t.Field("TurnOff", &Ondisbale::TurnOff); }
};

}  // namespace dog
