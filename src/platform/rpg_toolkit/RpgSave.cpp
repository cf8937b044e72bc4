/*
 * Copies the player's status, bag and quest log and the global tables between live objects and the
 * settings store. Save gathers its values in one batch and writes them together; Load fills the
 * live vectors directly, without moving the quest log's or the globals' revision. Lists of
 * variable length carry a size key, while the globals rely on their fixed length and store only
 * non-zero entries.
 */
#include "platform/rpg_toolkit/RpgSave.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {
namespace {

constexpr int kMaxList = 1000;

// A list of 3 writes its size and entries 0 to 2. Entries left in the store by a longer list stay
// there, but LoadList stops at the stored size and does not read them.
void SaveList(SettingsStore::Batch& b, const std::string& sizeKey, const std::string& prefix,
              const std::vector<int>& v) {
    b.Int(sizeKey, static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) b.Int(prefix + std::to_string(i), v[i]);
}

void LoadList(SettingsStore& s, const std::string& sizeKey, const std::string& prefix,
              std::vector<int>& v) {
    // Without a size key the list keeps what the scene gave it.
    if (!s.HasKey(sizeKey)) return;
    // The clamp bounds the allocation when the stored size is out of range: -5 gives an empty
    // list, 5000 gives 1000 entries.
    v.assign(std::clamp(s.GetInt(sizeKey), 0, kMaxList), 0);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = s.GetInt(prefix + std::to_string(i));
}

// Globals keep their fixed length; only entries that differ from 0 are stored.
// Returns the keys of zeroed entries, deleted once the batch is written.
std::vector<std::string> SaveSparse(SettingsStore& s, SettingsStore::Batch& b,
                                    const std::string& prefix, const std::vector<int>& v) {
    std::vector<std::string> zeroed;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string key = prefix + std::to_string(i);
        // A zero needs its old key removed, since an absent key is what reads as 0. An entry that
        // was 5 and is now 0 would otherwise load as 5 again.
        if (v[i] != 0)
            b.Int(key, v[i]);
        else if (s.HasKey(key))
            zeroed.push_back(std::move(key));
    }
    return zeroed;
}

void LoadSparse(SettingsStore& s, const std::string& prefix, std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = s.GetInt(prefix + std::to_string(i));
}

}  // namespace

// One commit for the whole save, so a kill part way never mixes two saves.
void RpgSave::Save(SettingsStore& s, const SceneObject& player) {
    SettingsStore::Batch b;
    if (auto* st = CharacterStatus::Of(player)) {
        b.Int("RpgLevel", st->level)
            .Int("RpgEXP", st->exp)
            .Int("RpgMaxEXP", st->maxExp)
            .Int("RpgHP", st->health)
            .Int("RpgMP", st->mana);
    }
    if (Inventory* bag = Inventory::Of(player)) {
        b.Int("RpgCash", bag->cash);
        SaveList(b, "RpgItemSize", "RpgItem", bag->itemSlot);
        SaveList(b, "RpgItemQtySize", "RpgItemQty", bag->itemQuantity);
    }
    if (QuestLog* log = QuestLog::Of(player)) {
        SaveList(b, "RpgQuestSize", "RpgQuestp", log->questProgress);
        SaveList(b, "RpgQuestSlotSize", "RpgQuestslot", log->questSlot);
    }
    std::vector<std::string> zeroed = SaveSparse(s, b, "RpgEventVar", RpgGlobals::eventVar);
    std::vector<std::string> zeroedInts = SaveSparse(s, b, "RpgGlobalInt", RpgGlobals::globalInt);
    zeroed.insert(zeroed.end(), zeroedInts.begin(), zeroedInts.end());
    s.Write(b);
    for (const std::string& key : zeroed) s.DeleteKey(key);
}

void RpgSave::Load(SettingsStore& s, SceneObject& player) {
    // RpgLevel stands for the whole status: without it no status field is touched. With it,
    // missing maximum experience, health or mana keep their current values.
    if (auto* st = CharacterStatus::Of(player); st && s.HasKey("RpgLevel")) {
        st->level = s.GetInt("RpgLevel");
        st->exp = s.GetInt("RpgEXP");
        st->maxExp = s.GetInt("RpgMaxEXP", st->maxExp);
        st->health = s.GetInt("RpgHP", st->health);
        st->mana = s.GetInt("RpgMP", st->mana);
    }
    if (Inventory* bag = Inventory::Of(player)) {
        bag->cash = s.GetInt("RpgCash", bag->cash);
        LoadList(s, "RpgItemSize", "RpgItem", bag->itemSlot);
        LoadList(s, "RpgItemQtySize", "RpgItemQty", bag->itemQuantity);
        // The two bag lists load by separate size keys, so the quantities are fitted to the items:
        // 20 items with 16 quantities gain four zeros.
        bag->itemQuantity.resize(bag->itemSlot.size(), 0);
    }
    if (QuestLog* log = QuestLog::Of(player)) {
        LoadList(s, "RpgQuestSize", "RpgQuestp", log->questProgress);
        LoadList(s, "RpgQuestSlotSize", "RpgQuestslot", log->questSlot);
    }
    // Unlike the lists above, the globals are overwritten even when nothing was saved, and then
    // become 0.
    LoadSparse(s, "RpgEventVar", RpgGlobals::eventVar);
    LoadSparse(s, "RpgGlobalInt", RpgGlobals::globalInt);
}

}  // namespace dog
