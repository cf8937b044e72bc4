// The current-level accessor, the slot keys and the reset of every key.
#include <gtest/gtest.h>

#include "front_end/GameData.h"
#include "platform/engine/Console.h"
#include "platform/engine/SettingsStore.h"

namespace dog {
namespace {

// Exercises the current-level accessor, the numbered slot keys and the full reset against a real
// settings store. Each test gets a fresh fixture, so the store begins empty and no value leaks
// from one test to the next.
class StoredState : public ::testing::Test {
  protected:
    StoredState() { console.SetStderr(false); }
    // Members are built in declaration order, and the store's initialiser uses the console, so the
    // console has to stay declared first.
    Console console;
    SettingsStore store{console, {}};
};

TEST_F(StoredState, CurrentLevelReadsTheKeyAndWritesAtOnceWithoutARangeCheck) {
    EXPECT_EQ(GameData::GetCurrentLevel(store), 0) << "a fresh install is on level 0";
    for (int level : {3, 11, 12, -1, 99}) {
        GameData::SetCurrentLevel(store, level);
        EXPECT_EQ(store.GetInt("CurrentLevel"), level);
        EXPECT_EQ(GameData::GetCurrentLevel(store), level);
    }
}

TEST_F(StoredState, SlotKeysAppendTheDecimalIndex) {
    EXPECT_EQ(keys::Slot(keys::TempItem, 0), "TempItem0");
    EXPECT_EQ(keys::Slot(keys::TempItemQty, 12), "TempItemQty12");
    EXPECT_EQ(keys::Slot(keys::TempSkillList, 7), "TempSkillList7");
}

TEST_F(StoredState, ResetDeletesEveryKeyBackToFreshInstallDefaults) {
    store.SetInt(keys::CurrentLevel, 4);
    store.SetInt(keys::SavedLevel, 4);
    store.SetInt(keys::TotalScore, 900);
    store.SetInt(keys::DogOne, 1);
    store.SetInt(keys::Tutorial, 1);
    store.SetInt(keys::watchv, 3);
    store.SetInt(keys::watchtime, 1);
    store.SetString(keys::Firstdate, "2026-01-02 10:00:00");
    store.SetFloat(keys::PlayerY, 2.5f);
    store.SetInt("SomethingElse", 1);  // every key, not only the game's
    GameData::DeleteAllProgress(store);
    // The list must be empty, not merely hold zeros. The reads after it then show what a missing
    // key yields: zero for numbers and empty text for strings.
    EXPECT_TRUE(store.List().empty());
    EXPECT_EQ(store.GetInt(keys::TotalScore), 0);
    EXPECT_EQ(store.GetInt(keys::DogOne), 0);
    EXPECT_EQ(store.GetInt(keys::Tutorial), 0);
    EXPECT_EQ(store.GetString(keys::Firstdate), "");
    EXPECT_EQ(store.GetFloat(keys::PlayerY), 0.0f);
}

}  // namespace
}  // namespace dog
