/*
 * Registers the second half of the RPG types: stats, spawning and game-over components first, then
 * the enums and records for items, skills, crafting, shops and characters. RegisterRpg calls it as
 * its last step with the registry it has been filling, so names used here share that registry with
 * the names given there.
 */
#include "platform/engine/TypeRegistry.h"
#include "rpg/Rpg.h"
#include "rpg/data/BagWindowC.h"
#include "rpg/data/CharacterDataC.h"
#include "rpg/data/CraftingDataC.h"
#include "rpg/data/ItemDataC.h"
#include "rpg/data/SkillDataC.h"
#include "rpg/stats/AutoCalculateStatus.h"
#include "rpg/stats/GainEXPC.h"
#include "rpg/stats/GameOverC.h"
#include "rpg/stats/GameOverSpawnC.h"
#include "rpg/stats/PlayerEtcCanvas.h"
#include "rpg/stats/PlayerSkillC.h"
#include "rpg/stats/SaveTempStatus.h"
#include "rpg/stats/SpawnPetC.h"
#include "rpg/stats/SpawnPlayerC.h"
#include "rpg/stats/StatusParam.h"
#include "rpg/stats/TeleporterC.h"

namespace dog {

// Calling this again after RegisterRpg would submit all of these names to the registry a second
// time.
void RegisterRpgStats(TypeRegistry& r) {
    r.Register<StatusParam>("StatusParam");
    r.Register<AutoCalculateStatus>("AutoCalculateStatus");
    r.Register<SpawnPetC>("SpawnPetC");
    r.Register<GainEXPC>("GainEXPC");
    r.Register<SpawnPlayerC>("SpawnPlayerC");
    r.Register<PlayerEtcCanvas>("PlayerEtcCanvas");
    r.Register<TeleporterC>("TeleporterC");
    r.Register<GameOverC>("GameOverC");
    r.Register<SaveTempStatus>("SaveTempStatus");
    r.Register<GameOverSpawnC>("GameOverSpawnC");

    // Data records.
    r.Enum<EqType>("EqType", {{"Weapon", EqType::Weapon},
                              {"Armor", EqType::Armor},
                              {"Accessory", EqType::Accessory},
                              {"Headgear", EqType::Headgear},
                              {"Gloves", EqType::Gloves},
                              {"Boots", EqType::Boots}});
    r.Enum<whileAtk>("whileAtk", {{"MeleeFwd", whileAtk::MeleeFwd},
                                  {"Immobile", whileAtk::Immobile},
                                  {"WalkFree", whileAtk::WalkFree}});
    r.Enum<BSpawnType>("BSpawnType",
                       {{"FromPlayer", BSpawnType::FromPlayer}, {"AtMouse", BSpawnType::AtMouse}});
    // "Usable" here names a value of ItType; the record type Usable is registered separately below
    // under the same word.
    r.Enum<ItType>("ItType", {{"Usable", ItType::Usable}, {"Equipment", ItType::Equipment}});
    r.Register<Resist>("Resist");
    r.Register<Usable>("Usable");
    r.Register<Equip>("Equip");
    r.Register<ItemDataC>("ItemDataC");
    // This is the namespace-level SkillSetting. The one nested in MonsterSkillC is registered as
    // "MonsterSkillC.SkillSetting", which keeps the two names apart.
    r.Register<SkillSetting>("SkillSetting");
    r.Register<SkillDataC>("SkillDataC");
    r.Register<SkillSlot>("SkillSlot");
    r.Register<SkillShortCutUI>("SkillShortCutUI");
    r.Register<Ingredients>("Ingredients");
    r.Register<CraftData>("CraftData");
    r.Register<CraftingDataC>("CraftingDataC");
    r.Register<CraftingButton>("CraftingButton");
    r.Register<ShopBuyInfo>("ShopBuyInfo");
    r.Register<ShopButton>("ShopButton");
    r.Register<ConfirmationUI>("ConfirmationUI");
    r.Register<PlayerData>("PlayerData");
    r.Register<CharacterDataC>("CharacterDataC");
    // FallDamage and the four types after it have no include of their own name; their declarations
    // come in through the headers above.
    r.Register<FallDamage>("FallDamage");
    r.Register<HiddenStat>("HiddenStat");
    r.Register<MountLegacyC>("MountLegacyC");
    r.Register<SwitchAimModeC>("SwitchAimModeC");
    r.Register<TitleCanvasC>("TitleCanvasC");
    r.Register<BagWindowC>("BagWindowC");
    r.Register<PlayerSkillC>("PlayerSkillC");
}

}  // namespace dog
