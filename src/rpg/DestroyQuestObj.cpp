/*
 * The first run finds the player and tests once; later frames repeat the test only while
 * keepUpdate is set. Both paths go through QuestMissing and then ActionToObject, which is also
 * exposed as an operation and so can run without that test. The log and the bag are reached
 * through cached lookups keyed on player_.
 */
#include "rpg/DestroyQuestObj.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "rpg/GlobalConditionC.h"

namespace dog {

bool DestroyQuestObj::QuestMissing() const {
    // keepUpdate asks every frame; the log is only searched for again when the world changes.
    const QuestLog* log =
        log_.Get(world(), player_.get(), [](const SceneObject& p) { return QuestLog::Of(p); });
    // A missing log gives false, not "quest missing"; otherwise the object would be removed while
    // no player or log had been found yet.
    return log && !log->Holds(dontHaveQuestId);
}

void DestroyQuestObj::OnFirstRun() {
    player_ = GlobalConditionC::mainPlayer ? GlobalConditionC::mainPlayer.get()
                                           : world().FindWithTag("Player");
    if (QuestMissing()) ActionToObject();
}

void DestroyQuestObj::OnFrame() {
    if (!keepUpdate) return;
    // The retry reads mainPlayer alone; the search by tag is done just in the first run.
    if (!player_) player_ = GlobalConditionC::mainPlayer;
    if (QuestMissing()) ActionToObject();
}

void DestroyQuestObj::ActionToObject() {
    // Without a player or a bag the item removal is skipped, but questObject is still handled.
    if (player_)
        if (Inventory* bag = bag_.Get(world(), player_.get(),
                                      [](const SceneObject& p) { return Inventory::Of(p); }))
            for (const RemoveQItem& r : removeQuestItem) bag->RemoveItem(r.itemId, r.quantity);
    // Tested after the bag, so an unset questObject still lets the listed items be removed.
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
