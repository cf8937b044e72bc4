#pragma once
// Keeps its object (and, through its root, the whole tree) across scene loads.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class DontDestroyOnloadC : public Component {
  public:
    void OnCreate() override;
    static void Describe(TypeBuilder<DontDestroyOnloadC>&) {}
};

}  // namespace dog
