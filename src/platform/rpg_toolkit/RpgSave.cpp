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

void SaveList(SettingsStore& s, const std::string& sizeKey, const std::string& prefix,
              const std::vector<int>& v) {
    s.SetInt(sizeKey, static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) s.SetInt(prefix + std::to_string(i), v[i]);
}

void LoadList(SettingsStore& s, const std::string& sizeKey, const std::string& prefix,
              std::vector<int>& v) {
    if (!s.HasKey(sizeKey)) return;
    v.assign(std::clamp(s.GetInt(sizeKey), 0, kMaxList), 0);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = s.GetInt(prefix + std::to_string(i));
}

// Globals keep their fixed length; only entries that differ from 0 are stored.
void SaveSparse(SettingsStore& s, const std::string& prefix, const std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string key = prefix + std::to_string(i);
        if (v[i] != 0)
            s.SetInt(key, v[i]);
        else if (s.HasKey(key))
            s.DeleteKey(key);
    }
}

void LoadSparse(SettingsStore& s, const std::string& prefix, std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = s.GetInt(prefix + std::to_string(i));
}

}  // namespace

void RpgSave::Save(SettingsStore& s, const SceneObject& player) {
    if (auto* st = player.GetComponentInChildren<CharacterStatus>(true)) {
        s.SetInt("RpgLevel", st->level);
        s.SetInt("RpgEXP", st->exp);
        s.SetInt("RpgMaxEXP", st->maxExp);
        s.SetInt("RpgHP", st->health);
        s.SetInt("RpgMP", st->mana);
    }
    if (Inventory* bag = Inventory::Of(player)) {
        s.SetInt("RpgCash", bag->cash);
        SaveList(s, "RpgItemSize", "RpgItem", bag->itemSlot);
        SaveList(s, "RpgItemQtySize", "RpgItemQty", bag->itemQuantity);
    }
    if (QuestLog* log = QuestLog::Of(player)) {
        SaveList(s, "RpgQuestSize", "RpgQuestp", log->questProgress);
        SaveList(s, "RpgQuestSlotSize", "RpgQuestslot", log->questSlot);
    }
    SaveSparse(s, "RpgEventVar", RpgGlobals::eventVar);
    SaveSparse(s, "RpgGlobalInt", RpgGlobals::globalInt);
}

void RpgSave::Load(SettingsStore& s, SceneObject& player) {
    if (auto* st = player.GetComponentInChildren<CharacterStatus>(true);
        st && s.HasKey("RpgLevel")) {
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
        bag->itemQuantity.resize(bag->itemSlot.size(), 0);
    }
    if (QuestLog* log = QuestLog::Of(player)) {
        LoadList(s, "RpgQuestSize", "RpgQuestp", log->questProgress);
        LoadList(s, "RpgQuestSlotSize", "RpgQuestslot", log->questSlot);
    }
    LoadSparse(s, "RpgEventVar", RpgGlobals::eventVar);
    LoadSparse(s, "RpgGlobalInt", RpgGlobals::globalInt);
}

}  // namespace dog
