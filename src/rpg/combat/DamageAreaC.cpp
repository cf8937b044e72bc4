#include "rpg/combat/DamageAreaC.h"

#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/CharacterStatus.h"

namespace dog {

void DamageAreaC::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (auto* status = other.GetComponent<CharacterStatus>()) status->TakeDamage(damage);
}

void DamageAreaC::Describe(TypeBuilder<DamageAreaC>& t) {
    t.Field("damage", &DamageAreaC::damage);
}

}  // namespace dog
