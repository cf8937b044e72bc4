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
    const std::string arrival = std::exchange(arrivalPoint, {});
    SceneObject* present = world().FindWithTag("Player");
    if (!present) {
        if (!player) {
            world().console().Errorf("'{}': SpawnPlayerC has no player to create", object().Path());
            return;
        }
        glm::vec3 at = transform().position();
        glm::quat facing = transform().rotation();
        if (SceneObject* point = arrival.empty() ? nullptr : world().FindByName(arrival)) {
            at = point->transform().position();
            facing = point->transform().rotation();
        }
        SceneObject& created = world().Instantiate(player, at, facing);
        mainCam_ = world().FindWithTag("MainCamera");
        if (mainCam_)
            if (auto* orbit = mainCam_->GetComponent<OrbitCamera>()) orbit->target = &created;
        StorePosition(created);
        auto& input = world().System<Input>();
        input.SetCursorLocked(true);
        input.SetCursorVisible(false);
        return;
    }
    auto* status = present->GetComponentInChildren<CharacterStatus>();
    SceneObject* point = status && !status->spawnPointName.empty()
                             ? world().FindByName(status->spawnPointName)
                             : nullptr;
    if (point && !onLoadGame) {
        SceneObject* top = present;
        while (top->parent()) top = top->parent();
        Transform& root = top->transform();
        root.SetPosition(point->transform().position());
        root.SetRotation(point->transform().rotation());
    }
    StorePosition(*present);
    onLoadGame = false;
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
