#pragma once
// Keeps the player character's state for a game-over Retry: SaveTemp (sent as
// the status's message at death, say) writes the "Temp" keys GameOverC reads
// (status, bag, equipment, quests, skills) in one transaction. The position
// stays the one stored when the player was last placed.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class SaveTempStatus : public Component {
  public:
    void SaveTemp();
    static void Describe(TypeBuilder<SaveTempStatus>& t);
};

}  // namespace dog
