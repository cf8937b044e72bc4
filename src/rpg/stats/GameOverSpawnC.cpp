/*
 * Records the tagged player's place every frame and, on the first frame the reference is empty,
 * creates the game-over object there, then looks for a new player to follow.
 */
#include "rpg/stats/GameOverSpawnC.h"

#include "platform/engine/World.h"

namespace dog {

void GameOverSpawnC::OnFrame() {
    if (SceneObject* p = player_.get()) {
        lastPosition_ = p->transform().position();
        lastRotation_ = p->transform().rotation();
        return;
    }
    // Cleared before spawning, so one death gives one screen; it starts false, so nothing appears
    // before a first player was found.
    if (watching_) {
        watching_ = false;
        if (gameOver)
            world().Instantiate(gameOver, lastPosition_, lastRotation_);
        else
            world().console().LogOncef("'{}': GameOverSpawnC has no gameOver to show",
                                       object().Path());
    }
    // A Retry brings a new player: follow it from its first frame.
    if (SceneObject* p = world().FindWithTag("Player")) {
        player_ = p;
        watching_ = true;
        lastPosition_ = p->transform().position();
        lastRotation_ = p->transform().rotation();
    }
}

void GameOverSpawnC::Describe(TypeBuilder<GameOverSpawnC>& t) {
    t.Field("gameOver", &GameOverSpawnC::gameOver);
}

}  // namespace dog
