#pragma once
// Sets its object's audio source to the playing-music level when created.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class VolumeController : public Component {
  public:
    void OnCreate() override;
    static void Describe(TypeBuilder<VolumeController>&) {}
};

}  // namespace dog
