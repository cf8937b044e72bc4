/*
 * Describes skills, skill tree slots and the shortcut button to the type builder, pairing each
 * name with a member pointer. SkillDataC names just its list; what an entry contains is named by
 * SkillSetting::Describe. A SkillSlot is described apart from the skill it refers to by skillId.
 */
#include "rpg/data/SkillDataC.h"

namespace dog {

// whileAttack and skillSpawn are enums, and multipleHit is a list of SkillAdditionHit records; the
// remaining fields are plain values, asset names or templates.
void SkillSetting::Describe(TypeBuilder<SkillSetting>& t) {
    using S = SkillSetting;
    t.Field("skillName", &S::skillName)
        .Field("icon", &S::icon)
        .Field("iconSprite", &S::iconSprite)
        .Field("skillPrefab", &S::skillPrefab)
        .Field("skillAnimation", &S::skillAnimation)
        .Field("mecanimTriggerName", &S::mecanimTriggerName)
        .Field("manaCost", &S::manaCost)
        .Field("castTime", &S::castTime)
        .Field("skillDelay", &S::skillDelay)
        .Field("coolDown", &S::coolDown)
        .Field("description", &S::description)
        .Field("castEffect", &S::castEffect)
        .Field("sendMsg", &S::sendMsg)
        .Field("whileAttack", &S::whileAttack)
        .Field("skillSpawn", &S::skillSpawn)
        .Field("soundEffect", &S::soundEffect)
        .Field("requireWeapon", &S::requireWeapon)
        .Field("requireWeaponType", &S::requireWeaponType)
        .Field("multipleHit", &S::multipleHit);
}

void SkillDataC::Describe(TypeBuilder<SkillDataC>& t) {
    t.Field("skill", &SkillDataC::skill);
}

// learned and locked are listed beside the unlock settings, so a slot's progress and its
// conditions share one record.
void SkillSlot::Describe(TypeBuilder<SkillSlot>& t) {
    using S = SkillSlot;
    t.Field("skillName", &S::skillName)
        .Field("skillId", &S::skillId)
        .Field("unlockConditionId", &S::unlockConditionId)
        .Field("unlockLevel", &S::unlockLevel)
        .Field("skPointUse", &S::skPointUse)
        .Field("learned", &S::learned)
        .Field("locked", &S::locked);
}

void SkillShortCutUI::Describe(TypeBuilder<SkillShortCutUI>& t) {
    t.Field("skillIcon", &SkillShortCutUI::skillIcon)
        .Field("coolDownBackground", &SkillShortCutUI::coolDownBackground)
        .Field("coolDownText", &SkillShortCutUI::coolDownText);
}

}  // namespace dog
