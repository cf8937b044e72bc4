/*
 * Drives a chain of givers without a prerequisite. Entering the volume stores the player, skips
 * completed givers and marks the current one; the prompt then calls Talking, which activates that
 * giver and advances when it answers true. questStep is the shared state, and the quest_chain
 * functions keep it in range as it moves.
 */
#include "rpg/QuestTriggerEV.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void QuestTriggerEV::CheckQuestSequence() {
    // Before the first entry there is no player whose log could be read, so the step stays as
    // configured.
    if (player_) questStep = quest_chain::SkipCompleted(questClients, questStep, *player_);
}

void QuestTriggerEV::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    player_ = &other.object();
    // Runs before the giver is marked, so the mark lands on the first one not yet completed.
    CheckQuestSequence();
    if (QuestClientEV* g = quest_chain::At(questClients, questStep)) g->enter = true;
    if (auto* prompt = InteractionPrompt::Of(*player_))
        prompt->Register(object(), "Talking", "Talk");
}

void QuestTriggerEV::Talking() {
    if (RpgGlobals::interactionInProgress || !player_) return;
    QuestClientEV* g = quest_chain::At(questClients, questStep);
    // An unset giver or an unfinished quest leaves the step alone, so the next talk goes to the
    // same giver.
    if (!g || !g->ActivateQuest(player_.get())) return;
    quest_chain::Advance(questClients, questStep);
}

void QuestTriggerEV::OnVolumeExit(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // Talking may have advanced the step since entry; Advance moved the mark along, so the current
    // giver is the one to unmark.
    if (QuestClientEV* g = quest_chain::At(questClients, questStep)) g->enter = false;
    if (auto* prompt = InteractionPrompt::Of(other.object())) prompt->Unregister(object());
}

void QuestTriggerEV::Describe(TypeBuilder<QuestTriggerEV>& t) {
    t.Field("questClients", &QuestTriggerEV::questClients)
        .Field("questStep", &QuestTriggerEV::questStep)
        .Op("Talking", &QuestTriggerEV::Talking)
        .Op("CheckQuestSequence", &QuestTriggerEV::CheckQuestSequence);
}

}  // namespace dog
