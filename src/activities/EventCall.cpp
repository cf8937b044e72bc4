/*
 * Forwards a named op to ManageSwings::AfterFade. If `swing` is empty, only a content error is
 * reported: this call then neither hides the fade nor shows the swing button.
 */
#include "activities/EventCall.h"

#include "activities/ManageSwings.h"
#include "platform/engine/World.h"

namespace dog {

void EventCall::EventCallForMate() {
    if (ManageSwings* s = swing.get())
        s->AfterFade();
    else
        ContentError("swing", "EventCall on '" + object().Path() +
                                  "': no swing set; the fade's end reaches nothing");
}

void EventCall::Describe(TypeBuilder<EventCall>& t) {
    t.Field("swing", &EventCall::swing).Op("EventCallForMate", &EventCall::EventCallForMate);
}

}  // namespace dog
