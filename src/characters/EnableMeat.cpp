/*
 * Keeps a global reference to the newest instance, through which Meat has the carried meat shown
 * at the pick-up.
 */
#include "characters/EnableMeat.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

void EnableMeat::OnCreate() {
    instance = this;
}

void EnableMeat::OnDestroy() {
    // An older copy destroyed after a newer one was created must not clear the newer one's entry.
    if (instance.get() == this) instance = nullptr;
}

void EnableMeat::OnMeat() {
    if (SceneObject* m = meat.get())
        m->SetActive(true);
    else
        ContentError("meat",
                     fmt::format("EnableMeat on '{}' has no meat to show", object().Path()));
}

void EnableMeat::Describe(TypeBuilder<EnableMeat>& t) {
    t.Field("meat", &EnableMeat::meat).Op("OnMeat", &EnableMeat::OnMeat);
}

}  // namespace dog
