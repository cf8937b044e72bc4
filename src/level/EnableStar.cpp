/*
 * Activates the referenced stars object through an operation registered by name; an empty
 * reference does nothing.
 */
#include "level/EnableStar.h"

#include "platform/engine/SceneObject.h"

namespace dog {

void EnableStar::OnEnableStar() {
    if (SceneObject* s = Stars.get()) s->SetActive(true);
}

void EnableStar::Describe(TypeBuilder<EnableStar>& t) {
    t.Field("Stars", &EnableStar::Stars).Op("OnEnableStar", &EnableStar::OnEnableStar);
}

}  // namespace dog
