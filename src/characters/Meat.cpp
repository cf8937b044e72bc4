/*
 * Handles the pick-up as a chain: the piece hides itself, then the carried meat, the effect and
 * the path guide are updated through global instances or references. A missing link does not hold
 * up the ones after it.
 */
#include "characters/Meat.h"

#include "characters/EnableMeat.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void Meat::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // Gone, it can neither be picked up again nor leave the carried meat shown twice.
    if (!object().activeSelf()) return;
    // Goes first, so that further colliders of the same dog are turned away by the check above.
    object().SetActive(false);
    if (EnableMeat* carried = EnableMeat::instance.get())
        carried->OnMeat();
    else
        ContentError("carried", fmt::format("Meat on '{}': no EnableMeat in the scene; the dog "
                                            "carries nothing",
                                            object().Path()));
    if (SceneObject* fx = Finalparticle.get()) fx->SetActive(true);
    if (NavmeshPathDraw* guide = NavmeshPathDraw::instance.get())
        guide->UpdateDestination(FinalDestination.get());
    else
        world().console().Log("Meat: no path guide in the scene; it is not aimed on");
}

void Meat::Describe(TypeBuilder<Meat>& t) {
    t.Field("FinalDestination", &Meat::FinalDestination)
        .Field("Finalparticle", &Meat::Finalparticle);
}

}  // namespace dog
