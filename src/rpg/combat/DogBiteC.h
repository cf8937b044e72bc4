#pragma once
// The dog's bite as an attack: each press of the attack button opens the
// dog's attack volume (its sphere trigger, switched on by the dog's
// controller) afresh, so an enemy still in reach is bitten again. The bite's
// damage is the AttackPart beside it (penetrating, "Player" side), kept at the
// dog's own attack totals, so it grows with the dog's level and collar.
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class DogBiteC : public Component {
  public:
    std::string button = "Fire1";  // touch-controls button of the attack

    void OnFrame() override;
    static void Describe(TypeBuilder<DogBiteC>& t);
};

}  // namespace dog
