/*
 * Gathers the character's state from four toolkit components into one batch and hands it to the
 * settings store in a single write. A component that is not found just leaves its keys out of the
 * batch, and the rest is still written. The key names are a contract with whatever reads them
 * back, so a change here needs the same change there.
 */
#include "rpg/stats/SaveTempStatus.h"

#include <string>
#include <vector>

#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/SkillWindow.h"

namespace dog {
namespace {

// Gives each element its own key, the prefix followed by its index: {7, 9} under TempItem becomes
// TempItem0 = 7 and TempItem1 = 9. An empty list adds no key.
void List(SettingsStore::Batch& b, const std::string& prefix, const std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) b.Int(prefix + std::to_string(i), v[i]);
}

}  // namespace

void SaveTempStatus::SaveTemp() {
    SceneObject& p = object();
    SettingsStore::Batch b;
    // Only the maxima of health and mana are stored, not the current values, which at death would
    // be of little use to a new try.
    if (const CharacterStatus* s = CharacterStatus::Of(p)) {
        b.Int("TempPlayerLevel", s->level)
            .Int("TempID", s->characterId)
            .String("TempName", s->characterName)
            .Int("TempPlayerATK", s->atk)
            .Int("TempPlayerDEF", s->def)
            .Int("TempPlayerMATK", s->matk)
            .Int("TempPlayerMDEF", s->mdef)
            .Int("TempPlayerEXP", s->exp)
            .Int("TempPlayerMaxEXP", s->maxExp)
            .Int("TempPlayerMaxHP", s->maxHealth)
            .Int("TempPlayerMaxMP", s->maxMana)
            .Int("TempPlayerSTP", s->statusPoint)
            .Int("TempPlayerSKP", s->skillPoint);
    }
    if (const Inventory* bag = Inventory::Of(p)) {
        b.Int("TempCash", bag->cash);
        // The bag, equipment and skill lists go in without a length, so a reader has to know their
        // sizes from elsewhere.
        List(b, "TempItem", bag->itemSlot);
        List(b, "TempItemQty", bag->itemQuantity);
        List(b, "TempEquipm", bag->equipment);
        b.Int("TempWeaEquip", bag->weaponEquip)
            .Int("TempSubEquip", bag->subWeaponEquip)
            .Int("TempArmoEquip", bag->armorEquip)
            .Int("TempAccEquip", bag->accessoryEquip);
    }
    if (const QuestLog* log = QuestLog::Of(p)) {
        // The quest lists do store their lengths, each under its own key beside the numbered
        // entries.
        b.Int("TempQuestSize", static_cast<int>(log->questProgress.size()));
        List(b, "TempQuestp", log->questProgress);
        b.Int("TempQuestSlotSize", static_cast<int>(log->questSlot.size()));
        List(b, "TempQuestslot", log->questSlot);
    }
    if (const SkillWindow* skills = p.GetComponentInChildren<SkillWindow>(true)) {
        List(b, "TempSkill", skills->skill);
        List(b, "TempSkillList", skills->skillListSlot);
    }
    world().store().Write(b);
}

void SaveTempStatus::Describe(TypeBuilder<SaveTempStatus>& t) {
    t.Op("SaveTemp", &SaveTempStatus::SaveTemp);
}

}  // namespace dog
