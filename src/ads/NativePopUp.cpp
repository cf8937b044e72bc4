/*
 * Registers the pop-up's two scene references as fields under their member names.
 */
#include "ads/NativePopUp.h"

namespace dog {

void NativePopUp::Describe(TypeBuilder<NativePopUp>& t) {
    t.Field("congratsPanel", &NativePopUp::congratsPanel)
        .Field("watchVideoButton", &NativePopUp::watchVideoButton);
}

}  // namespace dog
