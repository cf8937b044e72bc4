#pragma once
// Locks the cursor to the window and hides it, when it first runs.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class LockMouseC : public Component {
  public:
    void OnFirstRun() override;
    static void Describe(TypeBuilder<LockMouseC>& /*t*/) {}
};

}  // namespace dog
