/*
 * Each time it is enabled, reads the stored mode and deactivates the button of the other mode; an
 * unbound button is skipped.
 */
#include "level/SuccessNextButtons.h"

#include "level/Modes.h"
#include "platform/engine/World.h"

namespace dog {

void SuccessNextButtons::OnEnable() {
    bool career = modes::Career(world().store());
    if (SceneObject* o = (career ? modeNext : careerNext).get()) o->SetActive(false);
}

void SuccessNextButtons::Describe(TypeBuilder<SuccessNextButtons>& t) {
    t.Field("careerNext", &SuccessNextButtons::careerNext)
        .Field("modeNext", &SuccessNextButtons::modeNext);
}

}  // namespace dog
