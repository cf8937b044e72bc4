/*
 * Turns each mode button into a pair of stored mode flags and a scene request. Both flags go out
 * in one batch, so they change together. Career goes on to level selection, while free roam and
 * race go straight to the loading scene.
 */
#include "front_end/Mode_Select.h"

#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
void Click() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
}
}  // namespace

// Leaves the current level alone; it is set when a level is picked on the next screen.
void Mode_Select::careermode_click() {
    world().store().Write(SettingsStore::Batch().Int(keys::RaceMode, 0).Int(keys::FreeRoamMode, 0));
    Click();
    world().LoadScene("LevelSelection");
}

void Mode_Select::FreeRoam_click() {
    Click();
    world().LoadScene("Loading");
    world().store().Write(SettingsStore::Batch().Int(keys::FreeRoamMode, 1).Int(keys::RaceMode, 0));
}

// Also sets the current level, as no level screen follows. The value 12 lies beyond the career
// levels 0 to 10, so it cannot be mistaken for one of them.
void Mode_Select::Racemode_click() {
    Click();
    world().LoadScene("Loading");
    world().store().Write(SettingsStore::Batch()
                              .Int(keys::FreeRoamMode, 0)
                              .Int(keys::RaceMode, 1)
                              .Int(keys::CurrentLevel, kRaceLevel));
}

void Mode_Select::backbtn_click() {
    Click();
    world().LoadScene("DogSelection");
}

void Mode_Select::Describe(TypeBuilder<Mode_Select>& t) {
    t.Op("careermode_click", &Mode_Select::careermode_click)
        .Op("FreeRoam_click", &Mode_Select::FreeRoam_click)
        .Op("Racemode_click", &Mode_Select::Racemode_click)
        .Op("backbtn_click", &Mode_Select::backbtn_click);
}

}  // namespace dog
