/*
 * Shows the player's bag and recipes as text, and carries out the use and crafting of items.
 * Operations look the Inventory up afresh from the topmost parent, so the window has to sit in the
 * player's own hierarchy. UseItem and Craft do their checks before they change the bag and, on
 * success, end in Refresh, which rewrites the texts from the current data. Item ids index the item
 * tables directly, and id 0 marks an empty slot.
 */
#include "rpg/data/BagWindowC.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/Inventory.h"

namespace dog {
namespace {

// An equipment slot holds one piece, so counting equal ids gives the amount held. Asked for id 0,
// it counts the free slots.
int EquipmentCount(const Inventory& bag, int id) {
    return static_cast<int>(std::count(bag.equipment.begin(), bag.equipment.end(), id));
}

// Empties matching slots from the front and leaves the rest in place: slots 5, 0, 5, 5 with n = 2
// become 0, 0, 0, 5.
void RemoveEquipment(Inventory& bag, int id, int n) {
    for (int& slot : bag.equipment)
        if (n > 0 && slot == id) slot = 0, --n;
}

}  // namespace

// Climbs to the root of the hierarchy; a window without a parent counts as the player itself.
SceneObject& BagWindowC::Player() const {
    SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    return *root;
}

// Gives an empty string for missing item data, an id of 0 or less, or an id past the table's end,
// so callers can append the result unchecked.
std::string BagWindowC::ItemName(int id, ItType type) const {
    const ItemDataC* data = itemData.get();
    if (!data || id <= 0) return "";
    if (type == ItType::Usable)
        return id < static_cast<int>(data->usableItem.size()) ? data->usableItem[id].itemName : "";
    return id < static_cast<int>(data->equipment.size()) ? data->equipment[id].itemName : "";
}

void BagWindowC::Toggle() {
    if (SceneObject* w = window.get()) w->SetActive(!w->activeSelf());
    Refresh();
}

void BagWindowC::Refresh() {
    // May be null; the item labels and the cash text then go blank instead of keeping old values.
    const Inventory* bag = Inventory::Of(Player());
    for (std::size_t i = 0; i < itemLabels.size(); ++i) {
        Text* label = itemLabels[i].get();
        if (!label) continue;
        const bool held = bag && i < bag->itemSlot.size() && bag->itemSlot[i] > 0;
        // The quantity list may be shorter than the slot list; a held item without an entry there
        // shows x0.
        const int qty = held && i < bag->itemQuantity.size() ? bag->itemQuantity[i] : 0;
        label->SetText(
            held ? ItemName(bag->itemSlot[i], ItType::Usable) + " x" + std::to_string(qty) : "");
    }
    const CraftingDataC* recipes = craftingData.get();
    for (std::size_t i = 0; i < craftButtons.size(); ++i) {
        CraftingButton* b = craftButtons[i].get();
        Text* name = b ? b->itemNameText.get() : nullptr;
        if (!name) continue;
        // Buttons past the last recipe are blanked, so there may be more buttons than recipes.
        if (!recipes || i >= recipes->craftingData.size()) {
            name->SetText("");
            continue;
        }
        const CraftData& r = recipes->craftingData[i];
        std::string needs;
        for (const Ingredients& in : r.ingredient)
            needs += (needs.empty() ? "" : ", ") + std::to_string(in.quantity) + " " +
                     ItemName(in.itemId, in.itemType);
        // A recipe "Toy" that takes 2 Bone and 1 Rope reads "Toy (2 Bone, 1 Rope)".
        name->SetText(r.itemName + " (" + needs + ")");
    }
    if (Text* cash = cashText.get()) cash->SetText(bag ? std::to_string(bag->cash) : "");
}

void BagWindowC::UseItem(int slot) {
    SceneObject& player = Player();
    Inventory* bag = Inventory::Of(player);
    const ItemDataC* data = itemData.get();
    if (!bag || !data || slot < 0 || slot >= static_cast<int>(bag->itemSlot.size())) return;
    const int id = bag->itemSlot[slot];
    // Rejects an empty slot as well as an id outside the table, so the lookup below stays in
    // range.
    if (id <= 0 || id >= static_cast<int>(data->usableItem.size())) return;
    const Usable& item = data->usableItem[id];
    if (item.unusable) {
        world().console().Logf("{} cannot be used", item.itemName);
        return;
    }
    if (CharacterStatus* s = CharacterStatus::Of(player)) {
        s->atk += item.atkPlus;
        s->def += item.defPlus;
        s->matk += item.matkPlus;
        s->mdef += item.mdefPlus;
        // Runs after the stat gains so that it works from the new values, and before Heal so that
        // the healing meets the updated status.
        s->CalculateStatus();
        s->Heal(item.hpRecover, item.mpRecover);
    }
    // The id was copied out above, so it still names the item if this empties the slot.
    bag->RemoveItem(id, 1);
    if (!item.sendMsg.empty()) world().SendMessage(player, item.sendMsg, {}, false);
    world().console().Logf("{} used", item.itemName);
    Refresh();
}

void BagWindowC::Craft(int recipe) {
    Inventory* bag = Inventory::Of(Player());
    const CraftingDataC* recipes = craftingData.get();
    if (!bag || !recipes || recipe < 0 || recipe >= static_cast<int>(recipes->craftingData.size()))
        return;
    const CraftData& r = recipes->craftingData[recipe];
    // This pass only counts. Nothing is taken until the ingredients and the room for the result
    // have been checked, so a refused craft leaves the bag unchanged.
    for (const Ingredients& in : r.ingredient) {
        const int have = in.itemType == ItType::Usable ? bag->ItemQuantity(in.itemId)
                                                       : EquipmentCount(*bag, in.itemId);
        if (have < in.quantity) {
            world().console().Logf("{} needs {} {}", r.itemName, in.quantity,
                                   ItemName(in.itemId, in.itemType));
            return;
        }
    }
    // Judged before the ingredients are removed, so slots they would free do not count. A usable
    // result already in the bag needs no empty slot.
    const bool room = r.gotItem.itemType == ItType::Usable
                          ? bag->ItemQuantity(r.gotItem.itemId) > 0 ||
                                std::count(bag->itemSlot.begin(), bag->itemSlot.end(), 0) > 0
                          : EquipmentCount(*bag, 0) > 0;
    if (!room) {
        world().console().Logf("no room in the bag for {}", r.itemName);
        return;
    }
    for (const Ingredients& in : r.ingredient) {
        if (in.itemType == ItType::Usable)
            bag->RemoveItem(in.itemId, in.quantity);
        else
            RemoveEquipment(*bag, in.itemId, in.quantity);
    }
    // A usable result goes in with its quantity in one call; equipment is added piece by piece, as
    // its slots hold no quantity.
    if (r.gotItem.itemType == ItType::Usable)
        bag->AddItem(r.gotItem.itemId, r.gotItem.quantity);
    else
        for (int n = 0; n < r.gotItem.quantity; ++n) bag->AddEquipment(r.gotItem.itemId);
    world().console().Logf("{} crafted", r.itemName);
    Refresh();
}

// Registers the four operations by name beside the fields. The names are plain strings, so
// renaming a method does not change them.
void BagWindowC::Describe(TypeBuilder<BagWindowC>& t) {
    using B = BagWindowC;
    t.Field("itemData", &B::itemData)
        .Field("craftingData", &B::craftingData)
        .Field("window", &B::window)
        .Field("itemLabels", &B::itemLabels)
        .Field("craftButtons", &B::craftButtons)
        .Field("cashText", &B::cashText)
        .Op("Toggle", &B::Toggle)
        .Op("Refresh", &B::Refresh)
        .Op("UseItem", &B::UseItem)
        .Op("Craft", &B::Craft);
}

}  // namespace dog
