/*
 * Looks up quests by id and pays out their rewards. GrantRewards goes through Find, then hands
 * cash, items and equipment to the player's inventory and experience to its status. It keeps no
 * record of what was paid, so calling it twice pays twice.
 */
#include "platform/rpg_toolkit/QuestData.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/Inventory.h"

namespace dog {

const QuestRecord* QuestData::Find(int id) const {
    // With duplicate ids the first record wins. The pointer leads into questData, so it is good
    // only until that vector changes.
    for (const QuestRecord& r : questData)
        if (r.questId == id) return &r;
    world().console().LogOncef("quest database '{}' has no quest {}", object().Path(), id);
    return nullptr;
}

void QuestData::GrantRewards(int id, SceneObject& player) const {
    const QuestRecord* r = Find(id);
    // Find has already logged the missing id.
    if (!r) return;
    Inventory* bag = Inventory::Of(player);
    if (bag) {
        bag->cash += r->rewardCash;
        for (int item : r->rewardItemId) bag->AddItem(item, 1);
        for (int eq : r->rewardEquipmentId) bag->AddEquipment(eq);
    }
    // Outside the bag check, so a player without an inventory still gains the experience.
    if (auto* status = CharacterStatus::Of(player)) status->GainEXP(r->rewardExp);
}

QuestData* QuestData::On(const SceneObject* holder) {
    return holder ? holder->GetComponentInChildren<QuestData>(true) : nullptr;
}

void QuestRecord::Describe(TypeBuilder<QuestRecord>& t) {
    using R = QuestRecord;
    t.Field("questId", &R::questId)
        .Field("questName", &R::questName)
        .Field("description", &R::description)
        .Field("finishProgress", &R::finishProgress)
        .Field("rewardCash", &R::rewardCash)
        .Field("rewardExp", &R::rewardExp)
        .Field("rewardItemId", &R::rewardItemId)
        .Field("rewardEquipmentId", &R::rewardEquipmentId);
}

void QuestData::Describe(TypeBuilder<QuestData>& t) {
    t.Field("questData", &QuestData::questData);
}

}  // namespace dog
