/*
 * Hurts the player when its collider enters the volume, by passing a fixed damage to the
 * CharacterStatus reached through that collider. Other tags, and a player collider without a
 * status, are ignored.
 */
#include "rpg/combat/DamageAreaC.h"

#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/combat/CombatTypes.h"

namespace dog {

void DamageAreaC::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (auto* status = other.GetComponent<CharacterStatus>())
        status->TakeDamage(damage, static_cast<int>(Elementala::Normal));
}

void DamageAreaC::Describe(TypeBuilder<DamageAreaC>& t) {
    t.Field("damage", &DamageAreaC::damage);
}

}  // namespace dog
