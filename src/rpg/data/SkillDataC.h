/*
 * Separates what a skill is from how a tree offers it: SkillSetting entries form the database,
 * while a SkillSlot refers to a skill by number and carries the unlock conditions and progress.
 * SkillShortCutUI holds widget references and no skill data.
 */
#pragma once
// The skill database and the skill tree's slots, plus the shortcut button's
// widgets. Pictures, clips and sounds are asset names.
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"
#include "rpg/combat/SkillAdditionHit.h"
#include "rpg/data/ItemDataC.h"

namespace dog {

enum class BSpawnType { FromPlayer = 0, AtMouse = 1 };

struct SkillSetting {
    std::string skillName, icon, iconSprite;
    TemplateRef skillPrefab;
    std::string skillAnimation;
    std::string mecanimTriggerName;
    int manaCost = 10;
    float castTime = 0.5f;
    float skillDelay = 0.3f;
    // A whole number, unlike castTime and skillDelay, so a fraction such as 1.5 cannot be kept.
    int coolDown = 1;
    std::string description;
    TemplateRef castEffect;
    std::string sendMsg;
    // Starts as Immobile, where a weapon's whileAttack starts as MeleeFwd.
    whileAtk whileAttack = whileAtk::Immobile;
    BSpawnType skillSpawn = BSpawnType::FromPlayer;
    std::string soundEffect;
    // The flag is needed because type 0 is also the default Equip::weaponType, so the number alone
    // could not say that no weapon is required.
    bool requireWeapon = false;
    int requireWeaponType = 0;
    std::vector<SkillAdditionHit> multipleHit;

    static void Describe(TypeBuilder<SkillSetting>& t);
};

class SkillDataC : public Component {
  public:
    std::vector<SkillSetting> skill = std::vector<SkillSetting>(3);
    static void Describe(TypeBuilder<SkillDataC>& t);
};

struct SkillSlot {
    std::string skillName;
    int skillId = 0;
    // Empty by default, so a new slot names no other condition than its level and point cost.
    std::vector<int> unlockConditionId;
    int unlockLevel = 1;
    int skPointUse = 1;
    bool learned = false;
    bool locked = false;
    static void Describe(TypeBuilder<SkillSlot>& t);
};

class SkillShortCutUI : public Component {
  public:
    Ref<Image> skillIcon;
    Ref<SceneObject> coolDownBackground;
    Ref<Text> coolDownText;
    static void Describe(TypeBuilder<SkillShortCutUI>& t);
};

}  // namespace dog
