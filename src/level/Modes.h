#pragma once
// The gameplay scene's mode, read from the two mode keys each time it is asked
// (the store is the only state that crosses scene loads).
#include "platform/engine/SettingsStore.h"

namespace dog::modes {

inline constexpr int kFreeRoamLevel = 11;
inline constexpr int kFirstRaceLevel = 12;
inline constexpr int kSecondRaceLevel = 13;

// "RaceMode" 1, 2 or 3.
bool Race(const SettingsStore& store);
// "FreeRoamMode" 1 or 2 (3, a career level entered from the town, is not free roam).
bool FreeRoam(const SettingsStore& store);
// Neither mode key is 1, 2 or 3.
bool Career(const SettingsStore& store);
// 11 in free roam, else 12 or 13 in a race, else the stored current level.
int LevelId(const SettingsStore& store);

}  // namespace dog::modes
