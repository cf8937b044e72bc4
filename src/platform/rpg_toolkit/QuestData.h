#pragma once
// The quest database: one record per quest id, and the rewards of handing one in.
//
// Contract:
//   Find(id)                 the record, or null; a missing id is logged once
//                            ("quest database 'PATH' has no quest ID").
//   GrantRewards(id, player) adds rewardCash to the player's inventory cash,
//                            rewardExp to its status, each reward item
//                            (quantity 1) and equipment to the inventory.
//                            Checks nothing else; a missing piece is skipped.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

struct QuestRecord {
    int questId = 0;
    std::string questName;
    std::string description;
    int finishProgress = 1;  // progress that completes the quest
    int rewardCash = 0;
    int rewardExp = 0;
    std::vector<int> rewardItemId;
    std::vector<int> rewardEquipmentId;

    static void Describe(TypeBuilder<QuestRecord>& t);
};

class QuestData : public Component {
  public:
    std::vector<QuestRecord> questData;

    const QuestRecord* Find(int id) const;
    void GrantRewards(int id, SceneObject& player) const;

    // The database on `holder` (or below it); null when there is none.
    static QuestData* On(const SceneObject* holder);
    static void Describe(TypeBuilder<QuestData>& t);
};

}  // namespace dog
