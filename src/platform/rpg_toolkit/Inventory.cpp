/*
 * Keeps a character's items as ids and counts in two parallel vectors, with equipment ids in a
 * third. The same index in itemSlot and itemQuantity describes one stack, so the methods that
 * change stacks first bring both to one length. Adding, removing and equipping raise revision_
 * when they take effect, which lets a save notice the change.
 */
#include "platform/rpg_toolkit/Inventory.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

bool Inventory::AddItem(int id, int quantity) {
    if (id <= 0 || quantity <= 0) return false;
    itemQuantity.resize(itemSlot.size(), 0);
    // The length serves as "not found", since no valid index equals it.
    std::size_t slot = itemSlot.size();
    for (std::size_t i = 0; i < itemSlot.size(); ++i)
        if (itemSlot[i] == id) {
            slot = i;
            break;
        }
    if (slot == itemSlot.size()) {
        auto empty = std::find(itemSlot.begin(), itemSlot.end(), 0);
        if (empty == itemSlot.end()) return false;
        slot = static_cast<std::size_t>(empty - itemSlot.begin());
        itemSlot[slot] = id;
        // Drops a count left over in a slot whose id was 0, so the new stack starts from nothing.
        itemQuantity[slot] = 0;
    }
    itemQuantity[slot] += quantity;
    ++revision_;
    return true;
}

void Inventory::RemoveItem(int id, int quantity) {
    itemQuantity.resize(itemSlot.size(), 0);
    // Goes on past the first match, as an id may sit in several slots: taking 5 from stacks of 3
    // and 4 empties the first and leaves 2 in the second.
    for (std::size_t i = 0; i < itemSlot.size() && quantity > 0; ++i) {
        // Id 0 marks an empty slot, so it must not match as if it were an item.
        if (itemSlot[i] != id || id == 0) continue;
        const int taken = std::min(quantity, itemQuantity[i]);
        itemQuantity[i] -= taken;
        quantity -= taken;
        if (itemQuantity[i] <= 0) itemSlot[i] = itemQuantity[i] = 0;
        ++revision_;
    }
}

int Inventory::ItemQuantity(int id) const {
    int n = 0;
    // Being const, this can't even out the lengths, so it stops at the shorter vector.
    for (std::size_t i = 0; i < itemSlot.size() && i < itemQuantity.size(); ++i)
        if (id != 0 && itemSlot[i] == id) n += itemQuantity[i];
    return n;
}

bool Inventory::AddEquipment(int id) {
    auto empty = std::find(equipment.begin(), equipment.end(), 0);
    if (id <= 0 || empty == equipment.end()) return false;
    *empty = id;
    ++revision_;
    return true;
}

void Inventory::EquipItem(int id, int slot) {
    if (id <= 0) return;
    const int previous = weaponEquip;
    weaponEquip = id;
    // With weapon 7 worn, EquipItem(9, 2) leaves 7 in slot 2; with nothing worn the slot gets 0
    // and so becomes empty.
    if (slot >= 0 && static_cast<std::size_t>(slot) < equipment.size())
        equipment[static_cast<std::size_t>(slot)] = previous;
    ++revision_;
}

void Inventory::RemoveWeaponModel() {
    if (weaponModel) world().Destroy(weaponModel.get());
    weaponModel = nullptr;
}

Inventory* Inventory::Of(const SceneObject& character) {
    return character.GetComponentInChildren<Inventory>(true);
}

void Inventory::Describe(TypeBuilder<Inventory>& t) {
    using I = Inventory;
    t.Field("cash", &I::cash)
        .Field("itemSlot", &I::itemSlot)
        .Field("itemQuantity", &I::itemQuantity)
        .Field("equipment", &I::equipment)
        .Field("weaponEquip", &I::weaponEquip)
        .Field("subWeaponEquip", &I::subWeaponEquip)
        .Field("armorEquip", &I::armorEquip)
        .Field("accessoryEquip", &I::accessoryEquip)
        .Field("weaponModel", &I::weaponModel)
        .Op("RemoveWeaponModel", &I::RemoveWeaponModel);
}

}  // namespace dog
