/*
 * Keeps items as plain records with defaults, in two lists owned by one component. Other records
 * refer to an item by its position, so inserting or removing an entry in the middle changes what
 * every later id means; appending does not. Resist is nested in Equip, and whileAtk is shared with
 * the skill records.
 */
#pragma once
// The item database: usable items and equipment by id (their index), with the
// pictures, models, prices and stat changes the toolkit's windows show.
// Pictures, clips and sounds are asset names.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct Resist {
    int poisonResist = 0, silenceResist = 0, webResist = 0, stunResist = 0;
    static void Describe(TypeBuilder<Resist>& t);
};

// The numbers are written out, so a new kind should take a new number rather than shift these.
enum class EqType { Weapon = 0, Armor = 1, Accessory = 2, Headgear = 3, Gloves = 4, Boots = 5 };
enum class whileAtk { MeleeFwd = 0, Immobile = 1, WalkFree = 2 };

struct Usable {
    std::string itemName, icon, iconSprite;
    // One argument fills all four components, giving (1, 1, 1, 1): opaque white.
    glm::vec4 spriteColor{1.0f};
    TemplateRef model;
    std::string description, description2, description3;
    int price = 10;
    int hpRecover = 0, mpRecover = 0;
    int atkPlus = 0, defPlus = 0, matkPlus = 0, mdefPlus = 0;
    // Stated in the negative, so an entry that leaves it unset counts as usable.
    bool unusable = false;
    std::string sendMsg;

    static void Describe(TypeBuilder<Usable>& t);
};

struct Equip {
    std::string itemName, icon, iconSprite;
    glm::vec4 spriteColor{1.0f};
    TemplateRef model;
    bool assignAllWeapon = true;
    bool canBlock = false;
    std::string description, description2, description3;
    int price = 10;
    int weaponType = 0;
    int attack = 5;
    int defense = 0, magicAttack = 0, magicDefense = 0, hpBonus = 0, mpBonus = 0;
    EqType EquipmentType = EqType::Weapon;
    TemplateRef attackPrefab;
    // Three empty clip names by default; the list can be longer or shorter, so take its size at
    // run time.
    std::vector<std::string> attackCombo = std::vector<std::string>(3);
    std::string idleAnimation, runAnimation, rightAnimation, leftAnimation, backAnimation,
        jumpAnimation, jumpUpAnimation, blockingAnimation;
    whileAtk whileAttack = whileAtk::MeleeFwd;
    float attackSpeed = 0.18f;
    float attackDelay = 0.12f;
    std::string soundEffect;
    Resist statusResist;
    bool canDoubleJump = false;
    int autoGuard = 0, drainTouch = 0, mpReduce = 0, requireItemId = 0;

    static void Describe(TypeBuilder<Equip>& t);
};

class ItemDataC : public Component {
  public:
    // Three default entries; as id 0 is the empty slot, that leaves ids 1 and 2 for items.
    std::vector<Usable> usableItem = std::vector<Usable>(3);
    std::vector<Equip> equipment = std::vector<Equip>(3);

    static void Describe(TypeBuilder<ItemDataC>& t);
};

}  // namespace dog
