#pragma once
// Shared words of the action layer's attacks: the attack type (the toolkit's
// attack kind, registered as "AtkType") and the element damage calls pass.
#include "platform/rpg_toolkit/AttackPart.h"

namespace dog {

using AtkType = AttackKind;

enum class Elementala { Normal = 0, Fire = 1, Ice = 2, Earth = 3, Lightning = 4 };

}  // namespace dog
