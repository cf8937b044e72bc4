/*
 * Looks the wheel up through FarisWheel::instance at the moment of the call, so no reference has
 * to be set; without a wheel, a content error is reported.
 */
#include "activities/FariesEvent.h"

#include "activities/FarisWheel.h"
#include "platform/engine/World.h"

namespace dog {

void FariesEvent::callfade() {
    if (FarisWheel* wheel = FarisWheel::instance.get())
        wheel->fade();
    else
        ContentError("wheel", "FariesEvent on '" + object().Path() +
                                  "': no Ferris wheel in the scene; nobody takes a seat");
}

void FariesEvent::Describe(TypeBuilder<FariesEvent>& t) {
    t.Op("callfade", &FariesEvent::callfade);
}

}  // namespace dog
