#pragma once
// One playable dog: its root object (AnimalController, AnimalInput and a rigid
// body on it) and its camera rig. Used by the level manager and the race.
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct ActivePlayer {
    Ref<SceneObject> Player;
    Ref<SceneObject> Camera;

    static void Describe(TypeBuilder<ActivePlayer>& t) {
        t.Field("Player", &ActivePlayer::Player).Field("Camera", &ActivePlayer::Camera);
    }
};

}  // namespace dog
