#pragma once
// On the swing's fade: relays the end event of the fade animation (an
// animation event delivered as a message to this object) to the swing activity.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class ManageSwings;

class EventCall : public Component {
  public:
    Ref<ManageSwings> swing;  // the activity told that the fade ended

    void EventCallForMate();  // bound to the fade animation's end event

    static void Describe(TypeBuilder<EventCall>& t);
};

}  // namespace dog
