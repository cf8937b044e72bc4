#pragma once
// Removes a quest's leftovers while the player does not hold the quest:
// takes the listed quest items out of the bag, then deletes or hides
// questObject. With keepUpdate it repeats every frame the quest is not held.
#include <vector>

#include "platform/engine/HierarchyLookup.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Inventory;
class QuestLog;

enum class EvqAction { Delete = 0, Disable = 1 };

struct RemoveQItem {
    int itemId = 1;
    int quantity = 1;
    static void Describe(TypeBuilder<RemoveQItem>& t);
};

class DestroyQuestObj : public Component {
  public:
    int dontHaveQuestId = 1;
    Ref<SceneObject> questObject;
    EvqAction eventAction = EvqAction::Delete;
    bool keepUpdate = true;
    std::vector<RemoveQItem> removeQuestItem;

    void ActionToObject();
    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<DestroyQuestObj>& t);

  private:
    bool QuestMissing() const;
    Ref<SceneObject> player_;
    mutable HierarchyLookup<QuestLog> log_;  // the player's
    HierarchyLookup<Inventory> bag_;
};

}  // namespace dog
