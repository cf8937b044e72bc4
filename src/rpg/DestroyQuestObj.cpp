#include "rpg/DestroyQuestObj.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "rpg/GlobalConditionC.h"

namespace dog {

bool DestroyQuestObj::QuestMissing() const {
    const QuestLog* log = player_ ? QuestLog::Of(*player_) : nullptr;
    return log && !log->Holds(dontHaveQuestId);
}

void DestroyQuestObj::OnFirstRun() {
    player_ = GlobalConditionC::mainPlayer ? GlobalConditionC::mainPlayer.get()
                                           : world().FindWithTag("Player");
    if (QuestMissing()) ActionToObject();
}

void DestroyQuestObj::OnFrame() {
    if (!keepUpdate) return;
    if (!player_) player_ = GlobalConditionC::mainPlayer;
    if (QuestMissing()) ActionToObject();
}

void DestroyQuestObj::ActionToObject() {
    if (player_)
        if (Inventory* bag = Inventory::Of(*player_))
            for (const RemoveQItem& r : removeQuestItem) bag->RemoveItem(r.itemId, r.quantity);
    if (!questObject) return;
    if (eventAction == EvqAction::Delete)
        world().Destroy(questObject.get());
    else
        questObject->SetActive(false);
}

void RemoveQItem::Describe(TypeBuilder<RemoveQItem>& t) {
    t.Field("itemId", &RemoveQItem::itemId).Field("quantity", &RemoveQItem::quantity);
}

void DestroyQuestObj::Describe(TypeBuilder<DestroyQuestObj>& t) {
    using D = DestroyQuestObj;
    t.Field("dontHaveQuestId", &D::dontHaveQuestId)
        .Field("questObject", &D::questObject)
        .Field("eventAction", &D::eventAction)
        .Field("keepUpdate", &D::keepUpdate)
        .Field("removeQuestItem", &D::removeQuestItem)
        .Op("ActionToObject", &D::ActionToObject);
}

}  // namespace dog
