/*
 * Registers the pet and screen widgets as named fields; the static mainCam, shared by all
 * instances, is not among them.
 */
#include "platform/rpg_toolkit/PlayerCombat.h"

namespace dog {

void PlayerCombat::Describe(TypeBuilder<PlayerCombat>& t) {
    using P = PlayerCombat;
    t.Field("pet", &P::pet)
        .Field("activatorButton", &P::activatorButton)
        .Field("activatorText", &P::activatorText)
        .Field("aimIcon", &P::aimIcon)
        .Field("useCanvas", &P::useCanvas);
}

}  // namespace dog
