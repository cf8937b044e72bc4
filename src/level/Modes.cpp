#include "level/Modes.h"

#include "front_end/GameData.h"

namespace dog::modes {

namespace {
bool OneToThree(int v) {
    return v >= 1 && v <= 3;
}
}  // namespace

bool Race(const SettingsStore& store) {
    return OneToThree(store.GetInt(keys::RaceMode));
}

bool FreeRoam(const SettingsStore& store) {
    int v = store.GetInt(keys::FreeRoamMode);
    return v == 1 || v == 2;
}

bool Career(const SettingsStore& store) {
    return !OneToThree(store.GetInt(keys::FreeRoamMode)) && !Race(store);
}

// The free-roam test comes first: a stale race value never wins over it.
int LevelId(const SettingsStore& store) {
    if (FreeRoam(store)) return kFreeRoamLevel;
    int race = store.GetInt(keys::RaceMode);
    if (race == 1) return kFirstRaceLevel;
    if (race == 2 || race == 3) return kSecondRaceLevel;
    return GameData::GetCurrentLevel(store);
}

}  // namespace dog::modes
