#include "activities/CarryPickup.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void CarryPickup::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    SceneObject* carried = item.get();
    if (!carried) return;
    // The touching collider may sit on a part of the dog: the slot is looked
    // for from there up to the dog's root.
    SceneObject* holder = nullptr;
    for (SceneObject* at = &other.object(); at && !holder; at = at->parent())
        holder = at->FindChild(slot);
    if (!holder) {
        world().console().Logf("CarryPickup on '{}': '{}' has no part '{}'; the item stays put",
                               object().Path(), other.object().Path(), slot);
        return;
    }
    if (carried->parent() == holder) return;
    carried->SetParent(holder, false);
    carried->transform().localPosition = position;
    carried->transform().localRotation = EulerDegrees(rotation);
    carried->SetActive(true);
}

void CarryPickup::Describe(TypeBuilder<CarryPickup>& t) {
    t.Field("item", &CarryPickup::item)
        .Field("slot", &CarryPickup::slot)
        .Field("position", &CarryPickup::position)
        .Field("rotation", &CarryPickup::rotation);
}

}  // namespace dog
