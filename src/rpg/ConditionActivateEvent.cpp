/*
 * Reads a global integer, lets ChooseStep turn it into a step index and activates that step's
 * event.
 */
#include "rpg/ConditionActivateEvent.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

int ConditionActivateEvent::ChooseStep(int v) const {
    // With progress 0, 5 and 10, a value of 12 gives step 2, 7 gives 1 and 3 gives 0. The first
    // match from the end wins, so thresholds should rise along the list. Step 0's own progress is
    // not tested.
    for (int i = static_cast<int>(eventStep.size()) - 1; i >= 1; --i)
        if (eventStep[i].progress <= v) return i;
    return 0;
}

void ConditionActivateEvent::StartEvent() {
    if (RpgGlobals::freezeAll && notAtvIfFreeze) return;
    // ChooseStep returns 0 even for an empty list, so this must come before the indexing below.
    if (eventStep.empty()) {
        world().console().LogOncef("'{}': ConditionActivateEvent has no steps", object().Path());
        return;
    }
    const int v = RpgGlobals::GlobalInt(world(), varId);
    const int chosen = ChooseStep(v);
    world().console().Logf("{} : Progress {}", chosen, v);
    // A step without an event only logs. The event's own player is preferred over the object
    // tagged "Player".
    if (ScriptedEvent* e = eventStep[chosen].events.get())
        e->Activate(e->player ? e->player.get() : world().FindWithTag("Player"));
}

void EventSetta::Describe(TypeBuilder<EventSetta>& t) {
    t.Field("events", &EventSetta::events).Field("progress", &EventSetta::progress);
}

void ConditionActivateEvent::Describe(TypeBuilder<ConditionActivateEvent>& t) {
    using C = ConditionActivateEvent;
    t.Field("varId", &C::varId)
        .Field("eventStep", &C::eventStep)
        .Field("notAtvIfFreeze", &C::notAtvIfFreeze)
        .Op("StartEvent", &C::StartEvent);
}

}  // namespace dog
