#pragma once
// Shows or hides an optional object of a ride; an empty reference is skipped.
#include "platform/engine/SceneObject.h"

namespace dog {

inline void SetActiveIfSet(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}

}  // namespace dog
