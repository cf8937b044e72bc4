#pragma once
// A chain of quest givers met in one volume: the player talks ("Talking"
// through the interaction prompt) to the current giver; a hand-in moves the
// chain to the next one. Givers whose quests are completed are skipped.
#include <vector>

#include "rpg/QuestClientEV.h"

namespace dog {

class QuestTriggerEV : public Component {
  public:
    std::vector<Ref<QuestClientEV>> questClients = std::vector<Ref<QuestClientEV>>(2);
    int questStep = 0;

    void Talking();
    void CheckQuestSequence();

    void OnVolumeEnter(Collider& other) override;
    void OnVolumeExit(Collider& other) override;
    static void Describe(TypeBuilder<QuestTriggerEV>& t);

  private:
    Ref<SceneObject> player_;
};

}  // namespace dog
