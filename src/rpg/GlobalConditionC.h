#pragma once
// The action layer's global flags (one set per process, kept by the toolkit's
// RpgGlobals and reset with the progress), and a condition on an event
// counter: once eventVar[eventId] >= conditionValue it spawns, enables,
// deletes or messages targetObject, then (destroyWhenPass) removes itself.
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

enum class EvAction { Spawn = 0, Enable = 1, Delete = 2, None = 3 };

class GlobalConditionC : public Component {
  public:
    static inline Ref<SceneObject>& mainPlayer = RpgGlobals::mainPlayer;
    static inline std::vector<int>& eventVar = RpgGlobals::eventVar;  // 20 counters
    static inline bool& freezeAll = RpgGlobals::freezeAll;
    static inline bool& freezePlayer = RpgGlobals::freezePlayer;
    static inline bool& interacting = RpgGlobals::interacting;
    static inline bool& freezeCam = RpgGlobals::freezeCam;
    static inline int& playerId = RpgGlobals::playerId;

    int eventId = 1;         // index into eventVar (0..19)
    int conditionValue = 1;  // passes at or above this
    Ref<SceneObject> targetObject;
    TemplateRef targetTemplate;  // what Spawn copies when targetObject is unset
    EvAction eventAction = EvAction::Spawn;
    std::string sendMsgTo;  // message to the acted-on object; empty sends none
    bool keepUpdate = false;
    bool checkFromStart = true;
    bool destroyWhenPass = true;

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<GlobalConditionC>& t);

  private:
    void CheckCondition();
};

}  // namespace dog
