/*
 * Turns a summoning attack into a pet, once, on its first run. The summoner comes from the attack
 * part on the same object, so that part needs its shooter set by then. The old pet is dealt with
 * first, then the new one is created, tied to the summoner and given its level's stats, and last
 * the summoning object destroys itself.
 */
#include "rpg/stats/SpawnPetC.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/AllyBrain.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/PlayerCombat.h"

namespace dog {

void SpawnPetC::OnFirstRun() {
    auto* attack = object().GetComponent<AttackPart>();
    SceneObject* summoner = attack ? attack->shooter.get() : nullptr;
    // Without a summoner or a pet to copy, the object is removed all the same, so a failed summon
    // leaves nothing behind.
    if (!summoner || !petPrefab) {
        world().console().LogOncef("'{}': SpawnPetC needs an attack part with an owner and a pet",
                                   object().Path());
        world().Destroy(&object());
        return;
    }
    auto* combat = summoner->GetComponentInChildren<PlayerCombat>();
    // Done before combat->pet is overwritten below, since that reference is the way to the old
    // pet. It dies through its own status, and one already dead is not killed twice.
    if (combat && combat->pet)
        if (auto* old = combat->pet->GetComponentInChildren<CharacterStatus>(); old && !old->dead)
            old->Die();
    const glm::vec3 at = transform().position() + glm::vec3(0, additionY, 0);
    SceneObject& pet = world().Instantiate(petPrefab, at, summoner->transform().rotation());
    if (auto* brain = pet.GetComponentInChildren<AllyBrain>()) brain->master = summoner;
    if (combat) combat->pet = &pet;
    currentLv_ = 1;
    if (autoSetLvStatus) CalculateStatLv(pet);
    world().Destroy(&object());
}

// Finds the summoner again through this object's attack part, so it has to run before the object
// is gone. If either status is missing, the pet keeps the stats it came with.
void SpawnPetC::CalculateStatLv(SceneObject& pet) {
    auto* status = pet.GetComponentInChildren<CharacterStatus>();
    auto* attack = object().GetComponent<AttackPart>();
    SceneObject* summoner = attack ? attack->shooter.get() : nullptr;
    auto* master = summoner ? summoner->GetComponentInChildren<CharacterStatus>() : nullptr;
    if (!status || !master) return;
    currentLv_ = master->level;
    // min_ and max_ are rewritten for each stat and end up holding the two terms of the last one,
    // maxMana.
    if (!ApplyLevelStats(*status, minStatus, maxStatus, currentLv_, maxLevel, &min_, &max_))
        world().console().LogOncef("'{}': SpawnPetC needs a maxLevel of 2 or more, not {}",
                                   object().Path(), maxLevel);
    status->level = currentLv_;
}

void SpawnPetC::Describe(TypeBuilder<SpawnPetC>& t) {
    using S = SpawnPetC;
    t.Field("petPrefab", &S::petPrefab)
        .Field("additionY", &S::additionY)
        .Field("autoSetLvStatus", &S::autoSetLvStatus)
        .Field("maxLevel", &S::maxLevel)
        .Field("minStatus", &S::minStatus)
        .Field("maxStatus", &S::maxStatus);
}

}  // namespace dog
