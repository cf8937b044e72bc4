#pragma once
// The player's bag window: each bag slot's label shows the item's name from
// itemData and its quantity, each crafting button a recipe of craftingData
// with what it takes. UseItem(slot) uses one of a usable item (its recovery
// and stat gains, its message to the player); Craft(recipe) turns the
// ingredients in the bag into the recipe's item, or says what is missing.
// Ids index the data lists; 0 is the empty slot.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"
#include "rpg/data/CraftingDataC.h"
#include "rpg/data/ItemDataC.h"

namespace dog {

class BagWindowC : public Component {
  public:
    Ref<ItemDataC> itemData;
    Ref<CraftingDataC> craftingData;
    Ref<SceneObject> window;                        // shown and hidden by Toggle
    std::vector<Ref<Text>> itemLabels;              // one per bag slot shown
    std::vector<Ref<CraftingButton>> craftButtons;  // one per recipe shown
    Ref<Text> cashText;

    void Toggle();
    void Refresh();
    void UseItem(int slot);
    void Craft(int recipe);

    void OnFirstRun() override { Refresh(); }
    static void Describe(TypeBuilder<BagWindowC>& t);

  private:
    SceneObject& Player() const;
    std::string ItemName(int id, ItType type) const;
};

}  // namespace dog
