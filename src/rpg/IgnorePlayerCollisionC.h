#pragma once
// 0.2 s after it first runs, tells physics to ignore collisions between the
// main player's collider and its own; without a main player then, nothing.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class IgnorePlayerCollisionC : public Component {
  public:
    void OnFirstRun() override;
    static void Describe(TypeBuilder<IgnorePlayerCollisionC>&) {}

  private:
    Sequence IgnoreLater();
};

}  // namespace dog
