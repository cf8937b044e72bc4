#pragma once
// Sets out the game-over screen where the player character fell: it follows
// the live object tagged "Player", and when that object is gone (its death
// destroys it) a copy of gameOver is made at its last place and facing. A
// scene change takes this component along with everything else, so only a
// death in this map counts. The game-over template cannot hang off the
// player's own death body: it names the player's template to rebuild it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GameOverSpawnC : public Component {
  public:
    TemplateRef gameOver;

    void OnFrame() override;
    static void Describe(TypeBuilder<GameOverSpawnC>& t);

  private:
    Ref<SceneObject> player_;
    bool watching_ = false;
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1, 0, 0, 0};
};

}  // namespace dog
