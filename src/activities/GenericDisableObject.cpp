/*
 * Switches `LevelCat` off on enable; nothing here switches it back on.
 */
#include "activities/GenericDisableObject.h"

#include "platform/engine/SceneObject.h"

namespace dog {

void GenericDisableObject::OnEnable() {
    if (SceneObject* cat = LevelCat.get()) cat->SetActive(false);
}

}  // namespace dog
