#include "front_end/GameData.h"

#include "platform/rpg_toolkit/RpgGlobals.h"

#include "platform/engine/SettingsStore.h"

namespace dog {

std::string keys::Slot(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

int GameData::GetCurrentLevel(const SettingsStore& store) {
    return store.GetInt(keys::CurrentLevel);
}

void GameData::SetCurrentLevel(SettingsStore& store, int level) {
    store.SetInt(keys::CurrentLevel, level);
}

void GameData::DeleteAllProgress(SettingsStore& store) {
    store.DeleteAll();
    RpgGlobals::Reset();  // the action layer's flags and counters start over too
}

}  // namespace dog
