#pragma once
// Brings out the race version of the dog the player chose, and its camera,
// when the race level's content is first switched on. The career dogs of the
// level manager stay hidden; its `activedogno` follows "PlayerSelected".
#include <vector>

#include "level/ActivePlayer.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class RaceDogs_Active : public Component {
  public:
    std::vector<ActivePlayer> activePlayer;  // race model and camera, by dog index (0..3)

    void OnCreate() override;

    static void Describe(TypeBuilder<RaceDogs_Active>& t);
};

}  // namespace dog
