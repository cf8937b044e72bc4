#pragma once
// Something the dog picks up and carries in its mouth (the fish of level 0):
// when the player's dog enters the volume, `item` is moved onto the dog's head
// part and rides there, posed in the jaw, until something hides it (the goal
// it is delivered to, or the dog leaving the level). A dog that already
// carries it picks up nothing more.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class CarryPickup : public Component {
  public:
    Ref<SceneObject> item;                    // the carried model; shown when picked up
    std::string slot = "Model/Rig/Head";      // the dog's part that holds it
    glm::vec3 position{0.0f, -0.23f, 0.26f};  // m, in the slot: under the snout
    glm::vec3 rotation{0.0f, 90.0f, 0.0f};    // degrees, in the slot: across the jaw

    void OnVolumeEnter(Collider& other) override;

    static void Describe(TypeBuilder<CarryPickup>& t);
};

}  // namespace dog
