/*
 * Reads and changes progress directly in the store the caller passes in, keeping no copy of its
 * own.
 */
#include "front_end/GameData.h"

#include <limits>

#include "platform/engine/SettingsStore.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

std::string keys::Slot(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

int GameData::CoinsAfter(int balance, int grant) {
    int sum = 0;
    // The builtin returns true when the sum does not fit an int. Only a positive grant can pass
    // the top, so its sign picks the limit: 2147483600 plus 100 gives 2147483647.
    if (__builtin_add_overflow(balance, grant, &sum))
        return grant > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

int GameData::GrantCoins(SettingsStore& store, int grant) {
    const int balance = CoinsAfter(store.GetInt(keys::TotalScore), grant);
    store.SetInt(keys::TotalScore, balance);
    return balance;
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
