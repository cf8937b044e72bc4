/*
 * Checks the cursor every frame and acts only on a locked one, so a cursor merely hidden stays
 * hidden.
 */
#include "world/AlwayShowMouse.h"

#include "platform/engine/Input.h"

namespace dog {

void AlwayShowMouse::OnFrame() {
    Input& in = world().System<Input>();
    if (!in.cursorLocked()) return;
    in.SetCursorLocked(false);
    in.SetCursorVisible(true);
}

}  // namespace dog
