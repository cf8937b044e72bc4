#pragma once
// Keeps the cursor free and shown: each frame a locked cursor is released.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class AlwayShowMouse : public Component {
  public:
    void OnFrame() override;
    static void Describe(TypeBuilder<AlwayShowMouse>& /*t*/) {}
};

}  // namespace dog
