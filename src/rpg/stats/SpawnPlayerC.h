#pragma once
// Places the player character when a map starts. With no player in the
// scene, a copy of `player` is made here (or at the spawn point a teleporter
// named on the way in, when this map has one) and the main camera follows it;
// a player that came along (or the map's own, already there) is moved to its
// spawn point, else to the teleporter's, unless a saved game is being restored. Either way its
// position is stored as "PlayerX", "PlayerY", "PlayerZ", which a game-over Retry comes back to.
#include <string>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class SpawnPlayerC : public Component {
  public:
    TemplateRef player;

    // Set by the toolkit's load while a saved game is restored; one placement clears it.
    static inline bool onLoadGame = false;
    // The spawn point the last teleporter named; a map that creates its player
    // starts it there (read once).
    static inline std::string arrivalPoint;

    void OnFirstRun() override;
    static void Describe(TypeBuilder<SpawnPlayerC>& t);

  private:
    void StorePosition(const SceneObject& p);
    Ref<SceneObject> mainCam_;
};

}  // namespace dog
