#pragma once
// A gate before a chain of givers: as CondtionQuestClient, with the chain's
// rule over passConditionClient (completed givers skipped, a hand-in moves on).
#include <vector>

#include "rpg/QuestClientEV.h"

namespace dog {

class CondtionMultiQuestClient : public Component {
  public:
    int mustCompleteQuestId = 1;
    std::vector<Ref<QuestClientEV>> passConditionClient = std::vector<Ref<QuestClientEV>>(2);
    Ref<ScriptedEvent> failConditionEv;
    int questStep = 0;

    void Checking();
    void CheckQuestSequence();

    void OnVolumeEnter(Collider& other) override;
    void OnVolumeExit(Collider& other) override;
    static void Describe(TypeBuilder<CondtionMultiQuestClient>& t);

  private:
    Ref<SceneObject> player_;
};

}  // namespace dog
