/*
 * Entering the volume stores the player and moves questStep past givers already completed; the
 * prompt then calls Checking by name. Checking tests the prerequisite first: a failure runs the
 * fail event, a pass talks to the giver at questStep. The step and player_ outlive the visit, so a
 * later entry resumes the chain where it stood.
 */
#include "rpg/CondtionMultiQuestClient.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "platform/rpg_toolkit/RpgGlobals.h"
#include "rpg/CondtionQuestClient.h"

namespace dog {

void CondtionMultiQuestClient::CheckQuestSequence() {
    if (player_) questStep = quest_chain::SkipCompleted(passConditionClient, questStep, *player_);
}

void CondtionMultiQuestClient::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    player_ = &other.object();
    // Must come before the At lookup below, or a giver already completed would be marked as
    // addressed.
    CheckQuestSequence();
    if (QuestClientEV* g = quest_chain::At(passConditionClient, questStep)) g->enter = true;
    if (auto* prompt = InteractionPrompt::Of(*player_))
        prompt->Register(object(), "Checking", "Talk");
}

void CondtionMultiQuestClient::Checking() {
    if (RpgGlobals::interactionInProgress || !player_) return;
    QuestClientEV* g = quest_chain::At(passConditionClient, questStep);
    if (!QuestCompletedFor(world(), *player_, mustCompleteQuestId)) {
        // Takes back the mark set on entry, before the prerequisite was known. questStep stays, so
        // the next attempt tests the same giver.
        if (g) g->enter = false;
        if (failConditionEv) failConditionEv->Activate(player_.get());
        return;
    }
    // ActivateQuest answers true once the giver's quest is handed in; with two givers, step 0 then
    // becomes 1, and step 1 stays 1.
    if (g && g->ActivateQuest(player_.get())) quest_chain::Advance(passConditionClient, questStep);
}

void CondtionMultiQuestClient::OnVolumeExit(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (QuestClientEV* g = quest_chain::At(passConditionClient, questStep)) g->enter = false;
    if (auto* prompt = InteractionPrompt::Of(other.object())) prompt->Unregister(object());
}

void CondtionMultiQuestClient::Describe(TypeBuilder<CondtionMultiQuestClient>& t) {
    using C = CondtionMultiQuestClient;
    t.Field("mustCompleteQuestId", &C::mustCompleteQuestId)
        .Field("passConditionClient", &C::passConditionClient)
        .Field("failConditionEv", &C::failConditionEv)
        .Field("questStep", &C::questStep)
        .Op("Checking", &C::Checking)
        .Op("CheckQuestSequence", &C::CheckQuestSequence);
}

}  // namespace dog
