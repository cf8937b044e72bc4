/*
 * Loads the scene named in a registered field when its registered op is called.
 */
#include "platform/engine/SceneLink.h"

#include "platform/engine/World.h"

namespace dog {

void SceneLink::Open() {
    world().LoadScene(scene);
}

void SceneLink::Describe(TypeBuilder<SceneLink>& t) {
    t.Field("scene", &SceneLink::scene).Op("Open", &SceneLink::Open);
}

}  // namespace dog
