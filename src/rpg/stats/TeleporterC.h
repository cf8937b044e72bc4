#pragma once
// A gate to another map: the player walking into its volume is sent to the
// scene teleportToMap, to arrive at the object named spawnPointName there.
// Mounts are told to go ("DestroySelf"). While the player rides a mount the
// gate lets it through only with allowMountEnter.
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class TeleporterC : public Component {
  public:
    std::string teleportToMap = "Level1";
    std::string spawnPointName = "PlayerSpawn1";
    bool allowMountEnter = true;

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<TeleporterC>& t);
};

}  // namespace dog
