#pragma once
// Every key of the settings store the game uses, and the one accessor the game
// defines for them. All progress lives in the store; nothing here is cached.
//
// Conventions: keys are case-sensitive; an absent int reads 0, an absent string
// "", an absent float 0.0; booleans are the ints 0 and 1. No key is seeded at
// first start, and keys are never deleted one by one (only all at once).
#include <string>
#include <string_view>

namespace dog {

class SettingsStore;

namespace keys {
// ---- Progress and selection (int) ----
inline constexpr std::string_view CurrentLevel =
    "CurrentLevel";  // 0..10 career, 12 race, 11 after the last level
inline constexpr std::string_view SavedLevel = "SavedLevel";  // highest unlocked career level
inline constexpr std::string_view PlayerSelected = "PlayerSelected";  // dog index 0..3
inline constexpr std::string_view Tutorial = "Tutorial";              // 1 once done or skipped
inline constexpr std::string_view FreeRoamMode =
    "FreeRoamMode";  // 0 no, 1 from the menu, 2 Next inside, 3 career from a trigger
inline constexpr std::string_view RaceMode =
    "RaceMode";  // 0 no, 1 first race, 2 second, 3 second finished
inline constexpr std::string_view FreeRoamCutScene = "FreeRoamCutScene";  // 1 once the intro played

// ---- Coins and dogs (int) ----
inline constexpr std::string_view TotalScore = "TotalScore";  // coin balance
inline constexpr std::string_view DogOne = "DogOne";  // 1 = dog 1 unlocked (dog 0 has no key)
inline constexpr std::string_view DogTwo = "DogTwo";
inline constexpr std::string_view DogThree = "DogThree";

// ---- Coin-video window ----
inline constexpr std::string_view WatchYes =
    "WatchYes";  // int: a watched video's coins not granted yet
inline constexpr std::string_view watchv = "watchv";        // int: videos granted this window, 0..3
inline constexpr std::string_view watchtime = "watchtime";  // int: 1 while the 24 h countdown runs
inline constexpr std::string_view Firstdate =
    "Firstdate";  // string: end of the countdown, "" when none

// ---- Owned by other subsystems ----
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";  // int, written only
inline constexpr std::string_view MY_REWARD_KEY = "MY_REWARD_KEY";  // int, sum of timed rewards
inline constexpr std::string_view Tutodeath = "Tutodeath";          // int, written only
inline constexpr std::string_view PlayerX = "PlayerX";              // float: action-RPG respawn
inline constexpr std::string_view PlayerY = "PlayerY";
inline constexpr std::string_view PlayerZ = "PlayerZ";

// Action-RPG reload state, never written by the game: read as defaults.
inline constexpr std::string_view TempID = "TempID";      // int
inline constexpr std::string_view TempName = "TempName";  // string
inline constexpr std::string_view TempPlayerLevel =
    "TempPlayerLevel";  // int, like every Temp key below
inline constexpr std::string_view TempPlayerATK = "TempPlayerATK";
inline constexpr std::string_view TempPlayerDEF = "TempPlayerDEF";
inline constexpr std::string_view TempPlayerMATK = "TempPlayerMATK";
inline constexpr std::string_view TempPlayerMDEF = "TempPlayerMDEF";
inline constexpr std::string_view TempPlayerEXP = "TempPlayerEXP";
inline constexpr std::string_view TempPlayerMaxEXP = "TempPlayerMaxEXP";
inline constexpr std::string_view TempPlayerMaxHP = "TempPlayerMaxHP";
inline constexpr std::string_view TempPlayerMaxMP = "TempPlayerMaxMP";
inline constexpr std::string_view TempPlayerSTP = "TempPlayerSTP";
inline constexpr std::string_view TempPlayerSKP = "TempPlayerSKP";
inline constexpr std::string_view TempCash = "TempCash";
inline constexpr std::string_view TempWeaEquip = "TempWeaEquip";
inline constexpr std::string_view TempSubEquip = "TempSubEquip";
inline constexpr std::string_view TempArmoEquip = "TempArmoEquip";
inline constexpr std::string_view TempAccEquip = "TempAccEquip";
inline constexpr std::string_view TempQuestSize = "TempQuestSize";
inline constexpr std::string_view TempQuestSlotSize = "TempQuestSlotSize";
// Per-slot prefixes (int); the key is the prefix followed by the decimal slot index.
inline constexpr std::string_view TempItem = "TempItem";
inline constexpr std::string_view TempItemQty = "TempItemQty";
inline constexpr std::string_view TempEquipm = "TempEquipm";
inline constexpr std::string_view TempQuestp = "TempQuestp";
inline constexpr std::string_view TempQuestslot = "TempQuestslot";
inline constexpr std::string_view TempSkill = "TempSkill";
inline constexpr std::string_view TempSkillList = "TempSkillList";
// "TempItem" + 3 -> "TempItem3".
std::string Slot(std::string_view prefix, int index);
}  // namespace keys

// No instances. The current level goes through here only; every other key is
// read and written on the store directly.
class GameData {
  public:
    GameData() = delete;

    // "CurrentLevel", no range check either way; the write is stored at once.
    static int GetCurrentLevel(const SettingsStore& store);
    static void SetCurrentLevel(SettingsStore& store, int level);

    // Reset progress: deletes every key at once, back to the fresh-install state.
    static void DeleteAllProgress(SettingsStore& store);

    // A coin balance after a grant, held at the int maximum: a player who
    // collects that many never wraps round to a debt.
    static int CoinsAfter(int balance, int grant);
    // Adds to "TotalScore" (saturating) and gives the new balance.
    static int GrantCoins(SettingsStore& store, int grant);
};

}  // namespace dog
