/*
 * Ties the rig to the player and turns changes into saves. OnFrame calls Attach until a player is
 * found, then compares the revisions of quest log, bag and globals with those last saved. Status
 * has no part in that comparison; its values are stored along with the next save that one of the
 * three causes.
 */
#include "platform/rpg_toolkit/RpgPlayerRig.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/RpgGlobals.h"
#include "platform/rpg_toolkit/RpgSave.h"

namespace dog {

void RpgPlayerRig::Attach() {
    SceneObject* p = world().FindWithTag("Player");
    if (!p) {
        world().console().LogOncef("'{}': no live object tagged Player to carry the rig yet",
                                   object().Path());
        return;
    }
    player_ = p;
    // Parenting comes before the load because the rig carries the log and bag, and RpgSave finds
    // them by searching from the player.
    object().SetParent(p, false);
    transform().localPosition = offset;
    transform().localRotation = glm::quat(1, 0, 0, 0);
    RpgGlobals::mainPlayer = p;
    if (loadSave) RpgSave::Load(world().store(), *p);
    const QuestLog* log = QuestLog::Of(*p);
    const Inventory* bag = Inventory::Of(*p);
    // Taken after the load, these revisions make the loaded state the baseline; -1 marks a missing
    // log or bag.
    savedQuests_ = log ? log->revision() : -1;
    savedBag_ = bag ? bag->revision() : -1;
    savedGlobals_ = RpgGlobals::revision;
}

void RpgPlayerRig::OnFrame() {
    if (!player_) {
        Attach();
        return;
    }
    // Searching the player's whole tree every frame cost more than the rest of the rig.
    const QuestLog* log =
        log_.Get(world(), player_.get(), [](const SceneObject& p) { return QuestLog::Of(p); });
    const Inventory* bag =
        bag_.Get(world(), player_.get(), [](const SceneObject& p) { return Inventory::Of(p); });
    const long q = log ? log->revision() : -1, b = bag ? bag->revision() : -1;
    if (q == savedQuests_ && b == savedBag_ && RpgGlobals::revision == savedGlobals_) return;
    savedQuests_ = q;
    savedBag_ = b;
    savedGlobals_ = RpgGlobals::revision;
    RpgSave::Save(world().store(), *player_);
}

void RpgPlayerRig::Describe(TypeBuilder<RpgPlayerRig>& t) {
    t.Field("offset", &RpgPlayerRig::offset).Field("loadSave", &RpgPlayerRig::loadSave);
}

}  // namespace dog
