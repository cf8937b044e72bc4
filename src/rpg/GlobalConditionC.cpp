/*
 * Compares one event counter with a threshold and carries out the chosen action when it is
 * reached. The first run and the frame update are separate switches onto the same CheckCondition,
 * so a condition can be tested once, continuously or both. With destroyWhenPass off and keepUpdate
 * on, the action repeats on each frame the counter stays high enough.
 */
#include "rpg/GlobalConditionC.h"

#include "platform/engine/World.h"

namespace dog {

void GlobalConditionC::OnFirstRun() {
    if (checkFromStart) CheckCondition();
}

void GlobalConditionC::OnFrame() {
    if (keepUpdate) CheckCondition();
}

// The range check has to precede the eventVar access, since eventId comes from scene data and is
// used directly as an index.
void GlobalConditionC::CheckCondition() {
    // An id past the table is bad content (logged once): the condition never passes.
    if (!RpgGlobals::HasEventCounter(world(), eventId)) return;
    // With conditionValue 3, a counter of 2 returns here, while 3 or 4 goes on to the action.
    if (RpgGlobals::eventVar[eventId] < conditionValue) return;
    switch (eventAction) {
        case EvAction::Spawn: {
            SceneObject* copy = nullptr;
            // A scene object takes precedence over the template when both are set.
            if (targetObject)
                copy = &world().Instantiate(*targetObject);
            else if (targetTemplate)
                copy = &world().Instantiate(targetTemplate, transform().position(),
                                            transform().rotation());
            if (!copy) {
                world().console().LogOncef("'{}': GlobalConditionC has nothing to spawn",
                                           object().Path());
                // Leaves only the switch, so destroyWhenPass still applies although nothing was
                // spawned.
                break;
            }
            // The copy of a scene object was made without a pose, so it is placed here, before the
            // message reaches it.
            copy->transform().SetPosition(transform().position());
            copy->transform().SetRotation(transform().rotation());
            if (!sendMsgTo.empty()) world().SendMessage(*copy, sendMsgTo);
            break;
        }
        case EvAction::Enable:
            if (targetObject) {
                targetObject->SetActive(true);
                // Sent after activation, so the target is already enabled when it is addressed.
                if (!sendMsgTo.empty()) world().SendMessage(*targetObject, sendMsgTo);
            }
            break;
        case EvAction::Delete:
            if (targetObject) world().Destroy(targetObject.get());
            break;
        case EvAction::None:
            if (targetObject && !sendMsgTo.empty()) world().SendMessage(*targetObject, sendMsgTo);
            break;
    }
    if (destroyWhenPass) world().Destroy(&object());
}

void GlobalConditionC::Describe(TypeBuilder<GlobalConditionC>& t) {
    using G = GlobalConditionC;
    t.Field("eventId", &G::eventId)
        .Field("conditionValue", &G::conditionValue)
        .Field("targetObject", &G::targetObject)
        .Field("targetTemplate", &G::targetTemplate)
        .Field("eventAction", &G::eventAction)
        .Field("sendMsgTo", &G::sendMsgTo)
        .Field("keepUpdate", &G::keepUpdate)
        .Field("checkFromStart", &G::checkFromStart)
        .Field("destroyWhenPass", &G::destroyWhenPass);
}

}  // namespace dog
