#pragma once
// A character's bag: cash, usable items with quantities, the equipment bag and
// what is equipped. Slots hold item ids; 0 is an empty slot.
//
// Contract:
//   AddItem(id, n)      stacks onto the slot holding id, else takes the first
//                       empty slot; false (nothing added) when the bag is full.
//   RemoveItem(id, n)   takes up to n of id; a slot that reaches 0 is emptied.
//   ItemQuantity(id)    the quantity held (0 when none).
//   AddEquipment(id)    first empty equipment slot; false when full.
//   EquipItem(id, slot) wears weapon id; from a bag slot (slot below the
//                       equipment bag's length) the weapon worn before goes
//                       back into that slot, from anywhere else it just is worn.
//   RemoveWeaponModel() takes the shown weapon model away (nothing worn).
//   Of(character)       the inventory on the character or below it.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Inventory : public Component {
  public:
    int cash = 0;
    std::vector<int> itemSlot = std::vector<int>(16, 0);      // item ids
    std::vector<int> itemQuantity = std::vector<int>(16, 0);  // same length as itemSlot
    std::vector<int> equipment = std::vector<int>(16, 0);     // equipment ids
    int weaponEquip = 0, subWeaponEquip = 0, armorEquip = 0, accessoryEquip = 0;
    Ref<SceneObject> weaponModel;  // the weapon shown in the character's hand

    bool AddItem(int id, int quantity);
    void RemoveItem(int id, int quantity);
    int ItemQuantity(int id) const;
    bool AddEquipment(int id);
    void EquipItem(int id, int slot);
    void RemoveWeaponModel();

    // Changes since creation; RpgSave writes when this moves.
    long revision() const { return revision_; }

    static Inventory* Of(const SceneObject& character);
    static void Describe(TypeBuilder<Inventory>& t);

  private:
    long revision_ = 0;
};

}  // namespace dog
