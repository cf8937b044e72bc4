/*
 * Decides on a map's first run where the player stands. If no object is tagged Player it creates
 * one, points the camera at it and locks the cursor; otherwise it moves the one it found and
 * removes surplus cameras. Both ways end in StorePosition, called after placement so that the
 * stored keys hold the final spot. The static arrivalPoint carries the destination name from
 * TeleporterC across the scene load.
 */
#include "rpg/stats/SpawnPlayerC.h"

#include <utility>

#include "platform/engine/Input.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/OrbitCamera.h"
#include "platform/rpg_toolkit/PlayerCombat.h"

namespace dog {

void SpawnPlayerC::OnFirstRun() {
    // Takes the name and empties the static in one step, ahead of every return, so a name left by
    // one teleporter cannot steer a later map's placement.
    const std::string arrival = std::exchange(arrivalPoint, {});
    SceneObject* present = world().FindWithTag("Player");
    if (!present) {
        if (!player) {
            world().console().Errorf("'{}': SpawnPlayerC has no player to create", object().Path());
            return;
        }
        glm::vec3 at = transform().position();
        glm::quat facing = transform().rotation();
        // An unnamed or unknown point leaves this object's own position and rotation in force.
        if (SceneObject* point = arrival.empty() ? nullptr : world().FindByName(arrival)) {
            at = point->transform().position();
            facing = point->transform().rotation();
        }
        SceneObject& created = world().Instantiate(player, at, facing);
        // The name is kept on the new character even when this map has no such object.
        if (auto* s = created.GetComponentInChildren<CharacterStatus>())
            s->spawnPointName = arrival;
        mainCam_ = world().FindWithTag("MainCamera");
        if (mainCam_)
            if (auto* orbit = mainCam_->GetComponent<OrbitCamera>()) orbit->target = &created;
        StorePosition(created);
        auto& input = world().System<Input>();
        input.SetCursorLocked(true);
        input.SetCursorVisible(false);
        return;
    }
    // A player this map made itself (a fresh copy, or the dog of the town) has
    // no spawn point of its own yet: it takes the one the teleporter named.
    auto* status = present->GetComponentInChildren<CharacterStatus>();
    // A name already on the character wins over the teleporter's; only an empty one is filled in.
    if (status && status->spawnPointName.empty()) status->spawnPointName = arrival;
    const std::string& pointName = status ? status->spawnPointName : arrival;
    SceneObject* point = pointName.empty() ? nullptr : world().FindByName(pointName);
    // While a saved game is being restored the player stays where it is, and that position is the
    // one stored below.
    if (point && !onLoadGame) {
        // The character's own root: the town keeps its dogs under one
        // untagged group, which must stay where it is.
        SceneObject* top = present;
        while (top->parent() && top->parent()->CompareTag("Player")) top = top->parent();
        // The topmost Player-tagged ancestor in an unbroken chain is moved, so its children come
        // along with it.
        Transform& root = top->transform();
        root.SetPosition(point->transform().position());
        root.SetRotation(point->transform().rotation());
    }
    StorePosition(*present);
    onLoadGame = false;
    // A camera held by PlayerCombat stays as the only MainCamera; with none held, no camera is
    // removed.
    if (PlayerCombat::mainCam)
        for (SceneObject* cam : world().FindAllWithTag("MainCamera"))
            if (cam != PlayerCombat::mainCam.get()) world().Destroy(cam);
}

void SpawnPlayerC::StorePosition(const SceneObject& p) {
    const glm::vec3 at = p.transform().position();
    world().store().Write(SettingsStore::Batch()
                              .Float("PlayerX", at.x)
                              .Float("PlayerY", at.y)
                              .Float("PlayerZ", at.z));
}

void SpawnPlayerC::Describe(TypeBuilder<SpawnPlayerC>& t) {
    t.Field("player", &SpawnPlayerC::player);
}

}  // namespace dog
