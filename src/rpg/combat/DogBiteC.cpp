#include "rpg/combat/DogBiteC.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/touch/TouchControls.h"

namespace dog {

// Switching a volume off and on ends its contacts; the next physics step
// reports whatever it still touches as a fresh entry.
void DogBiteC::OnFrame() {
    // A level-up or a new collar changes the totals between two bites.
    auto* bite = GetComponent<AttackPart>();
    auto* status = GetComponent<CharacterStatus>();
    if (bite && status) {
        bite->atk = status->totalAtk;
        bite->matk = status->totalMatk;
    }
    if (!world().System<TouchControls>().GetButtonDown(button)) return;
    auto* volume = GetComponent<SphereCollider>();
    if (!volume || !volume->enabled()) return;
    volume->SetEnabled(false);
    volume->SetEnabled(true);
}

void DogBiteC::Describe(TypeBuilder<DogBiteC>& t) {
    t.Field("button", &DogBiteC::button);
}

}  // namespace dog
