/*
 * SetDialogue is the centre: it compares the player's log with the quest record and picks the
 * event and the follow-up, TakeQuest or FinishQuest. It is reached from OnFrame after the giver's
 * own volume was entered, or from ActivateQuest when a gate or chain drives the giver. Both routes
 * set player_ and reread acceptQuest_ from the log first, because the log, not this object, holds
 * the quest's state. The quest_chain functions at the end let several givers act in sequence
 * through a step index owned by the caller.
 */
#include "rpg/QuestClientEV.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "platform/rpg_toolkit/QuestData.h"
#include "platform/rpg_toolkit/QuestLog.h"

namespace dog {

const QuestRecord* QuestClientEV::Record() const {
    QuestData* db = QuestData::On(questData.get());
    // A giver without a database yields no record, and callers treat that like an unknown quest.
    if (!db) {
        world().console().LogOncef("'{}': the quest giver has no quest database", object().Path());
        return nullptr;
    }
    return db->Find(questId);
}

QuestLog* QuestClientEV::Log() const {
    return player_ ? QuestLog::Of(*player_) : nullptr;
}

bool QuestClientEV::Completed(const SceneObject& p) const {
    const QuestLog* log = QuestLog::Of(p);
    const QuestRecord* r = Record();
    // The margin of 9 separates a completed quest from one merely ready to hand in: with
    // finishProgress 3, an entry of 3 is ready and 12 is completed.
    return log && r && log->Progress(questId) >= r->finishProgress + 9;
}

void QuestClientEV::LockCursor() {
    auto& in = world().System<Input>();
    in.SetCursorLocked(true);
    in.SetCursorVisible(false);
}

void QuestClientEV::Run(ScriptedEvent* e, SceneObject* p) {
    if (e) e->Activate(p);
}

void QuestClientEV::OnFrame() {
    // All three flags matter: the giver is addressed, its own volume activated it, and no refusal
    // is being shown. ActivateQuest clears thisActive_, so a driven giver ignores the key.
    if (enter && thisActive_ && !showError_ && world().System<Input>().GetKeyDown("e"))
        SetDialogue();
}

void QuestClientEV::SetDialogue() {
    // Covers a call made before any volume or gate supplied a player.
    if (!player_) player_ = world().FindWithTag("Player");
    QuestLog* log = Log();
    const QuestRecord* r = Record();
    if (!player_ || !log || !r) return;  // logged by Record, or no player to talk to
    const int h = log->HeldProgress(questId);
    const int f = r->finishProgress;
    // Completion is tested first, since such a quest must not be offered or handed in again. With
    // finishProgress 3, an entry of 12 ends here; otherwise an accepted quest with held progress 0
    // to 2 is ongoing and 3 or more is handed in.
    if (log->Progress(questId) >= f + 9) {
        // A hand-in can complete the quest while its event is still playing; talking again then
        // must not start the "already done" event over it.
        if (finishQuestEvent && finishQuestEvent->running()) return;
        Run(alreadyFinishQuestEvent.get(), player_.get());
        world().console().Log("Already Clear");
    } else if (!acceptQuest_) {
        Run(talkingEvent.get(), player_.get());
        TakeQuest();
    } else if (h >= f) {
        Run(finishQuestEvent.get(), player_.get());
        FinishQuest();
    } else if (!(talkingEvent && talkingEvent->running())) {
        Run(ongoingQuestEvent.get(), player_.get());
    }
}

void QuestClientEV::TakeQuest() {
    StartSequence(AcceptQuest());
    LockCursor();
}

Sequence QuestClientEV::AcceptQuest() {
    QuestLog* log = Log();
    if (!log) co_return;
    // A true result is handled as a refusal: showError_ stays up for one second, during which
    // OnFrame ignores the key, and the quest isn't marked as accepted.
    if (log->AddQuest(questId)) {
        showError_ = true;
        co_await WaitSeconds(1.0);
        showError_ = false;
        co_return;
    }
    // Read back from the log instead of assumed, so the flag matches what is actually held.
    acceptQuest_ = log->Holds(questId);
    if (!sendMsgWhenTakeQuest.empty()) world().SendMessage(object(), sendMsgWhenTakeQuest);
}

void QuestClientEV::FinishQuest() {
    QuestLog* log = Log();
    // Needs player_ to be set, as SetDialogue ensures. A missing database skips the rewards, but
    // the quest is still cleared.
    if (QuestData* db = QuestData::On(questData.get())) db->GrantRewards(questId, *player_);
    if (log) log->Clear(questId);
    world().console().Log("Clear");
    questFinish_ = true;
    if (!sendMsgWhenQuestComplete.empty()) world().SendMessage(object(), sendMsgWhenQuestComplete);
    LockCursor();
    // Must follow Clear, so the zero is the last progress written and the quest can be offered
    // again. Resetting questFinish_ also makes ActivateQuest answer false, so a chain stays on a
    // repeatable giver.
    if (repeatable) {
        if (log) log->SetProgress(questId, 0);
        questFinish_ = false;
    }
}

void QuestClientEV::CheckQuestCondition() {
    QuestLog* log = Log();
    const QuestRecord* r = Record();
    if (!log || !r || log->HeldProgress(questId) < r->finishProgress) return;
    if (QuestData* db = QuestData::On(questData.get())) db->GrantRewards(questId, *player_);
}

bool QuestClientEV::ActivateQuest(SceneObject* p) {
    player_ = p;
    QuestLog* log = Log();
    acceptQuest_ = log && log->Holds(questId);
    // Clearing trigger lasts beyond this call: from now on the giver's own volume handlers return
    // at once and leave the prompt to the driver.
    thisActive_ = trigger = false;
    SetDialogue();
    // The flag is set by FinishQuest alone, so a quest completed before this giver existed answers
    // false; SkipCompleted is what moves a chain past those.
    return questFinish_;
}

void QuestClientEV::CloseTalk() {
    LockCursor();
}

void QuestClientEV::OnVolumeEnter(Collider& other) {
    if (!trigger || !other.object().CompareTag("Player")) return;
    player_ = &other.object();
    QuestLog* log = Log();
    // The log may have changed since the last visit, so the flag is refreshed before any talk.
    acceptQuest_ = log && log->Holds(questId);
    enter = thisActive_ = true;
    // The giver reads "e" itself; the prompt only tells the player so.
    if (auto* prompt = InteractionPrompt::Of(*player_)) prompt->Register(object(), "", "Talk");
}

void QuestClientEV::OnVolumeExit(Collider& other) {
    if (!trigger) return;
    if (other.object().CompareTag("Player")) {
        enter = false;
        LockCursor();
        if (auto* prompt = InteractionPrompt::Of(other.object())) prompt->Unregister(object());
    }
    thisActive_ = showError_ = false;
}

namespace quest_chain {

QuestClientEV* At(const std::vector<Ref<QuestClientEV>>& givers, int step) {
    // Accepts any step, including a negative one or an empty list. A null result can also mean
    // that the slot is unset.
    if (step < 0 || static_cast<std::size_t>(step) >= givers.size()) return nullptr;
    return givers[step].get();
}

int SkipCompleted(const std::vector<Ref<QuestClientEV>>& givers, int step, const SceneObject& p) {
    if (givers.empty()) return step;
    const int last = static_cast<int>(givers.size()) - 1;
    while (step <= last) {
        QuestClientEV* g = At(givers, step);
        // An unset slot stops the skipping, as does a negative step, which is returned unchanged.
        if (!g || !g->Completed(p)) break;
        ++step;
    }
    // With three givers and the first two completed, step 0 becomes 2; with all three completed
    // the loop reaches 3 and this brings it back to 2.
    return step > last ? last : step;
}

void Advance(const std::vector<Ref<QuestClientEV>>& givers, int& step) {
    const int size = static_cast<int>(givers.size());
    if (step < 0 || step >= size) return;
    // Unmarked before the step changes, so the old giver doesn't stay addressed beside the new
    // one.
    if (QuestClientEV* g = At(givers, step)) g->enter = false;
    ++step;
    // On the last giver the step falls back to the same index, and the line below marks that giver
    // again.
    if (step >= size) step = size - 1;
    if (QuestClientEV* g = At(givers, step)) g->enter = true;
}

}  // namespace quest_chain

void QuestClientEV::Describe(TypeBuilder<QuestClientEV>& t) {
    using Q = QuestClientEV;
    t.Field("questId", &Q::questId)
        .Field("questData", &Q::questData)
        .Field("enter", &Q::enter)
        .Field("talkingEvent", &Q::talkingEvent)
        .Field("ongoingQuestEvent", &Q::ongoingQuestEvent)
        .Field("finishQuestEvent", &Q::finishQuestEvent)
        .Field("alreadyFinishQuestEvent", &Q::alreadyFinishQuestEvent)
        .Field("trigger", &Q::trigger)
        .Field("sendMsgWhenTakeQuest", &Q::sendMsgWhenTakeQuest)
        .Field("sendMsgWhenQuestComplete", &Q::sendMsgWhenQuestComplete)
        .Field("repeatable", &Q::repeatable)
        .Op("SetDialogue", &Q::SetDialogue)
        .Op("TakeQuest", &Q::TakeQuest)
        .Op("FinishQuest", &Q::FinishQuest)
        .Op("CheckQuestCondition", &Q::CheckQuestCondition)
        .Op("ActivateQuest", &Q::ActivateQuest)
        .Op("AcceptQuest", &Q::AcceptQuest)
        .Op("CloseTalk", &Q::CloseTalk);
}

}  // namespace dog
