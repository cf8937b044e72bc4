#pragma once
// A volume that ends the path guide's lead: when the player's dog enters it
// the guide loses its destination (its line stays as last drawn) and the
// volume's own object is switched off.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class DisablePlayerWithDestination : public Component {
  public:
    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<DisablePlayerWithDestination>&) {}
};

}  // namespace dog
