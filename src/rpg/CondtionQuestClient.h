#pragma once
// A gate before one quest giver: "Checking" (through the interaction prompt)
// lets the player reach the giver only once quest mustCompleteQuestId is
// completed; otherwise the fail event runs.
#include "rpg/QuestClientEV.h"

namespace dog {

// The prerequisite test both gates share: the quest is completed in the log
// of `player`, against the database that log names.
bool QuestCompletedFor(World& world, const SceneObject& player, int questId);

class CondtionQuestClient : public Component {
  public:
    int mustCompleteQuestId = 1;
    Ref<QuestClientEV> passConditionClient;  // may be unset
    Ref<ScriptedEvent> failConditionEv;      // may be unset

    void Checking();

    void OnVolumeEnter(Collider& other) override;
    void OnVolumeExit(Collider& other) override;
    static void Describe(TypeBuilder<CondtionQuestClient>& t);

  private:
    Ref<SceneObject> player_;
};

}  // namespace dog
