/*
 * Flips a flag on the key press and draws the tip while it is set, placed afresh from the screen
 * size at each draw.
 */
#include "level/ShowTip.h"

#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace dog {

void ShowTip::OnFrame() {
    if (world().System<Input>().GetKeyDown("h")) show = !show;
}

void ShowTip::OnGui(ImmediateGui& gui) {
    if (show) gui.DrawTexture(Placement(gui.screenSize()), tip);
}

void ShowTip::Describe(TypeBuilder<ShowTip>& t) {
    t.Field("tip", &ShowTip::tip).Field("show", &ShowTip::show);
}

}  // namespace dog
