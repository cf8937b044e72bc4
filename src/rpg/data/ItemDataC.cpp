/*
 * Describes the item database to the type builder, pairing each text name with a member pointer.
 * ItemDataC names its two lists, Usable and Equip name the members of one entry, and Resist names
 * the values nested inside an Equip. The text is written out separately from the C++ identifier,
 * so renaming a member does not rename its field, and the two must be kept in step by hand.
 */
#include "rpg/data/ItemDataC.h"

namespace dog {

// Used through Equip::statusResist, which is registered as a single field; the names of its four
// values are set here.
void Resist::Describe(TypeBuilder<Resist>& t) {
    t.Field("poisonResist", &Resist::poisonResist)
        .Field("silenceResist", &Resist::silenceResist)
        .Field("webResist", &Resist::webResist)
        .Field("stunResist", &Resist::stunResist);
}

// The three description strings are separate fields, not a list, so a further one would need its
// own member and its own entry here.
void Usable::Describe(TypeBuilder<Usable>& t) {
    using U = Usable;
    t.Field("itemName", &U::itemName)
        .Field("icon", &U::icon)
        .Field("iconSprite", &U::iconSprite)
        .Field("spriteColor", &U::spriteColor)
        .Field("model", &U::model)
        .Field("description", &U::description)
        .Field("description2", &U::description2)
        .Field("description3", &U::description3)
        .Field("price", &U::price)
        .Field("hpRecover", &U::hpRecover)
        .Field("mpRecover", &U::mpRecover)
        .Field("atkPlus", &U::atkPlus)
        .Field("defPlus", &U::defPlus)
        .Field("matkPlus", &U::matkPlus)
        .Field("mdefPlus", &U::mdefPlus)
        .Field("unusable", &U::unusable)
        .Field("sendMsg", &U::sendMsg);
}

// The field "EquipmentType" starts with a capital, unlike the others, because it copies the
// member's spelling. canDoubleJump, autoGuard, drainTouch and mpReduce sit directly in the item
// rather than in a nested record, as statusResist does.
void Equip::Describe(TypeBuilder<Equip>& t) {
    using E = Equip;
    t.Field("itemName", &E::itemName)
        .Field("icon", &E::icon)
        .Field("iconSprite", &E::iconSprite)
        .Field("spriteColor", &E::spriteColor)
        .Field("model", &E::model)
        .Field("assignAllWeapon", &E::assignAllWeapon)
        .Field("canBlock", &E::canBlock)
        .Field("description", &E::description)
        .Field("description2", &E::description2)
        .Field("description3", &E::description3)
        .Field("price", &E::price)
        .Field("weaponType", &E::weaponType)
        .Field("attack", &E::attack)
        .Field("defense", &E::defense)
        .Field("magicAttack", &E::magicAttack)
        .Field("magicDefense", &E::magicDefense)
        .Field("hpBonus", &E::hpBonus)
        .Field("mpBonus", &E::mpBonus)
        .Field("EquipmentType", &E::EquipmentType)
        .Field("attackPrefab", &E::attackPrefab)
        .Field("attackCombo", &E::attackCombo)
        .Field("idleAnimation", &E::idleAnimation)
        .Field("runAnimation", &E::runAnimation)
        .Field("rightAnimation", &E::rightAnimation)
        .Field("leftAnimation", &E::leftAnimation)
        .Field("backAnimation", &E::backAnimation)
        .Field("jumpAnimation", &E::jumpAnimation)
        .Field("jumpUpAnimation", &E::jumpUpAnimation)
        .Field("blockingAnimation", &E::blockingAnimation)
        .Field("whileAttack", &E::whileAttack)
        .Field("attackSpeed", &E::attackSpeed)
        .Field("attackDelay", &E::attackDelay)
        .Field("soundEffect", &E::soundEffect)
        .Field("statusResist", &E::statusResist)
        .Field("canDoubleJump", &E::canDoubleJump)
        .Field("autoGuard", &E::autoGuard)
        .Field("drainTouch", &E::drainTouch)
        .Field("mpReduce", &E::mpReduce)
        .Field("requireItemId", &E::requireItemId);
}

// Two lists, so an id is unique only within its own: usableItem[1] and equipment[1] are different
// items.
void ItemDataC::Describe(TypeBuilder<ItemDataC>& t) {
    t.Field("usableItem", &ItemDataC::usableItem).Field("equipment", &ItemDataC::equipment);
}

}  // namespace dog
