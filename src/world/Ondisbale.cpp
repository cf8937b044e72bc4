/*
 * Passes its own disabling on to a list of objects, skipping references that yield none.
 */
#include "world/Ondisbale.h"

#include "platform/engine/SceneObject.h"

namespace dog {

void Ondisbale::OnDisable() {
    for (auto& o : TurnOff)
        if (SceneObject* s = o.get()) s->SetActive(false);
}

}  // namespace dog
