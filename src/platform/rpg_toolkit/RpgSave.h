#pragma once
// The action layer's save in the settings store: the player's status, bag and
// quest log, and the event counters and global integers.
//
// Keys: "RpgLevel", "RpgEXP", "RpgMaxEXP", "RpgHP", "RpgMP" (int) for the
// status; "RpgCash", "RpgItem"+i, "RpgItemQty"+i for the bag; "RpgQuestSize"
// and "RpgQuestp"+i for the progress table; "RpgQuestSlotSize" and
// "RpgQuestslot"+i for the slots; "RpgEventVar"+i and "RpgGlobalInt"+i for
// non-zero globals (absent reads 0). Load with no saved keys leaves the
// character as the scene made it. Sizes are clamped to 0..1000 on load.
namespace dog {

class SceneObject;
class SettingsStore;

struct RpgSave {
    static void Save(SettingsStore& store, const SceneObject& player);
    static void Load(SettingsStore& store, SceneObject& player);
};

}  // namespace dog
