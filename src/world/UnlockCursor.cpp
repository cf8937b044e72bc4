/*
 * Uses one routine for both the first run and the bound ShowCursor operation; a lock taken
 * afterwards stays until the next call.
 */
#include "world/UnlockCursor.h"

#include "platform/engine/Input.h"

namespace dog {

void UnlockCursor::OnFirstRun() {
    ShowCursor();
}

void UnlockCursor::ShowCursor() {
    Input& in = world().System<Input>();
    in.SetCursorLocked(false);
    in.SetCursorVisible(true);
}

}  // namespace dog
