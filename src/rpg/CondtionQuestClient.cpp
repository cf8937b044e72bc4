/*
 * Holds the prerequisite test and the gate for a single giver. Entering the volume stores the
 * player and registers Checking with the prompt; Checking then either runs the fail event or
 * passes the player on to the giver. CondtionMultiQuestClient uses the same test, so a change to
 * it affects both gates.
 */
#include "rpg/CondtionQuestClient.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "platform/rpg_toolkit/QuestData.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

bool QuestCompletedFor(World& world, const SceneObject& player, int questId) {
    const QuestLog* log = QuestLog::Of(player);
    if (!log) return false;
    const QuestData* db = QuestData::On(log->questDataBase.get());
    // The database comes from the log itself, so the gate needs no reference of its own. Without
    // one the quest counts as not completed.
    if (!db) {
        world.console().LogOncef("'{}': the quest log names no quest database", player.Path());
        return false;
    }
    const QuestRecord* r = db->Find(questId);
    // Completion is an entry at least 9 above the finish value: with finishProgress 5, entries 5
    // to 13 still fail and 14 passes. An unknown quest id fails too.
    return r && log->Progress(questId) >= r->finishProgress + 9;
}

void CondtionQuestClient::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    player_ = &other.object();
    if (passConditionClient) passConditionClient->enter = true;
    if (auto* prompt = InteractionPrompt::Of(*player_))
        prompt->Register(object(), "Checking", "Talk");
}

void CondtionQuestClient::Checking() {
    if (RpgGlobals::interactionInProgress || !player_) return;
    if (!QuestCompletedFor(world(), *player_, mustCompleteQuestId)) {
        // Entry marks the giver before the prerequisite is tested, so a failed test has to unmark
        // it.
        if (passConditionClient) passConditionClient->enter = false;
        if (failConditionEv) failConditionEv->Activate(player_.get());
    } else if (passConditionClient) {
        // The result is ignored because a single giver has no step to advance.
        passConditionClient->ActivateQuest(player_.get());
    }
}

void CondtionQuestClient::OnVolumeExit(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (passConditionClient) passConditionClient->enter = false;
    if (auto* prompt = InteractionPrompt::Of(other.object())) prompt->Unregister(object());
}

void CondtionQuestClient::Describe(TypeBuilder<CondtionQuestClient>& t) {
    using C = CondtionQuestClient;
    t.Field("mustCompleteQuestId", &C::mustCompleteQuestId)
        .Field("passConditionClient", &C::passConditionClient)
        .Field("failConditionEv", &C::failConditionEv)
        .Op("Checking", &C::Checking);
}

}  // namespace dog
