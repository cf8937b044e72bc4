#pragma once
// Picks one of several scripted events by a global integer when the message
// "StartEvent" reaches its object: the highest step from the last down to 1
// whose progress is <= the value, else step 0.
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"

namespace dog {

struct EventSetta {
    Ref<ScriptedEvent> events;
    int progress = 0;  // threshold
    static void Describe(TypeBuilder<EventSetta>& t);
};

class ConditionActivateEvent : public Component {
  public:
    int varId = 1;  // index into the toolkit's global integers
    std::vector<EventSetta> eventStep = std::vector<EventSetta>(2);
    bool notAtvIfFreeze = false;

    // The step chosen for value v (0 when none above step 0 passes).
    int ChooseStep(int v) const;
    static void Describe(TypeBuilder<ConditionActivateEvent>& t);

  private:
    void StartEvent();
};

}  // namespace dog
