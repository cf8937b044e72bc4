/*
 * Takes the cursor once; nothing here locks it again if it is freed later.
 */
#include "world/LockMouseC.h"

#include "platform/engine/Input.h"

namespace dog {

void LockMouseC::OnFirstRun() {
    Input& in = world().System<Input>();
    in.SetCursorLocked(true);
    in.SetCursorVisible(false);
}

}  // namespace dog
