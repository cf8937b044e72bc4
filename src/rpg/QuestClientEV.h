#pragma once
// A quest giver: talking runs one of four scripted events (offer, in
// progress, hand-in, already done), puts its quest into the player's log and,
// once the held progress reaches the quest's finish progress, grants the
// rewards and clears the quest. Driven by its own trigger volume and the "e"
// key, or from a chain or gate through ActivateQuest.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"

namespace dog {

class QuestLog;
struct QuestRecord;

class QuestClientEV : public Component {
  public:
    int questId = 1;
    Ref<SceneObject> questData;  // carries the quest database
    bool enter = false;          // the giver is the one addressed
    Ref<ScriptedEvent> talkingEvent, ongoingQuestEvent, finishQuestEvent, alreadyFinishQuestEvent;
    bool trigger = true;  // react to the own volume; cleared when driven from outside
    std::string sendMsgWhenTakeQuest;
    std::string sendMsgWhenQuestComplete;
    bool repeatable = false;

    void SetDialogue();
    void TakeQuest();
    void FinishQuest();
    void CheckQuestCondition();
    bool ActivateQuest(SceneObject* p);
    // Progress entry >= finish + 9 in the player's log (false without either).
    bool Completed(const SceneObject& p) const;

    bool acceptQuest() const { return acceptQuest_; }
    bool questFinish() const { return questFinish_; }
    bool showError() const { return showError_; }
    bool thisActive() const { return thisActive_; }

    void OnFrame() override;
    void OnVolumeEnter(Collider& other) override;
    void OnVolumeExit(Collider& other) override;
    static void Describe(TypeBuilder<QuestClientEV>& t);

  private:
    Sequence AcceptQuest();
    void CloseTalk();
    const QuestRecord* Record() const;
    QuestLog* Log() const;
    void LockCursor();
    static void Run(ScriptedEvent* e, SceneObject* p);

    bool showError_ = false, acceptQuest_ = false, thisActive_ = false, questFinish_ = false;
    Ref<SceneObject> player_;
};

// The chain rule shared by QuestTriggerEV and CondtionMultiQuestClient.
namespace quest_chain {
// From `step`, skips givers whose quests the player completed; stays on the last.
int SkipCompleted(const std::vector<Ref<QuestClientEV>>& givers, int step, const SceneObject& p);
// After a giver answered true: the next giver becomes the addressed one.
void Advance(const std::vector<Ref<QuestClientEV>>& givers, int& step);
QuestClientEV* At(const std::vector<Ref<QuestClientEV>>& givers, int step);
}  // namespace quest_chain

}  // namespace dog
