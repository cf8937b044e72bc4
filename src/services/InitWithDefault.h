#pragma once
// InitWithDefault: at launch, asks the analytics platform to check (and where
// it can, repair) its native dependencies, and creates its default app when
// they are there. Nothing waits for it and nothing is retried.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class InitWithDefault : public Component {
  public:
    void OnCreate() override;
    static void Describe(TypeBuilder<InitWithDefault>&) {}
};

}  // namespace dog
