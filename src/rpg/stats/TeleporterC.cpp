/*
 * Sends a player who enters the volume to another scene, leaving the name of the arrival point for
 * SpawnPlayerC to use there. Everything is set before LoadScene is asked for.
 */
#include "rpg/stats/TeleporterC.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/RpgGlobals.h"
#include "rpg/stats/SpawnPlayerC.h"

namespace dog {

void TeleporterC::OnVolumeEnter(Collider& other) {
    SceneObject& player = other.object();
    if (!player.CompareTag("Player")) return;
    if (!allowMountEnter && RpgGlobals::freezePlayer) return;
    // The name goes to two places: the status serves a player that travels along, the static one
    // that the next map has to create.
    if (auto* status = player.GetComponentInChildren<CharacterStatus>())
        status->spawnPointName = spawnPointName;
    SpawnPlayerC::arrivalPoint = spawnPointName;
    // Runs for every object tagged Mount, not just one the player is riding.
    for (SceneObject* mount : world().FindAllWithTag("Mount"))
        world().SendMessage(*mount, "DestroySelf", {}, false);
    world().LoadScene(teleportToMap);  // an unknown map is logged and leaves the player here
}

void TeleporterC::Describe(TypeBuilder<TeleporterC>& t) {
    using T = TeleporterC;
    t.Field("teleportToMap", &T::teleportToMap)
        .Field("spawnPointName", &T::spawnPointName)
        .Field("allowMountEnter", &T::allowMountEnter);
}

}  // namespace dog
