/*
 * Marks the owning object as persistent when the component is created.
 */
#include "front_end/DontDestroyOnloadC.h"

#include "platform/engine/World.h"

namespace dog {

void DontDestroyOnloadC::OnCreate() {
    world().MarkPersistent(object());
}

}  // namespace dog
