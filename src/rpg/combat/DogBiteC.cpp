#include "rpg/combat/DogBiteC.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/touch/TouchControls.h"

namespace dog {

// Switching a volume off and on ends its contacts; the next physics step
// reports whatever it still touches as a fresh entry.
void DogBiteC::OnFrame() {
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
