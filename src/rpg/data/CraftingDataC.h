/*
 * Holds recipes and shop entries as plain data that points at items by id and ItType, beside
 * components that keep references to the widgets showing them. A recipe lists what it takes and
 * the one record it gives, both as Ingredients.
 */
#pragma once
// Crafting recipes and the shop's records, with the widgets of their buttons
// and of the buy confirmation.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

// Each item list counts its ids separately, so an id needs this beside it: 2 with Usable is
// usableItem[2], 2 with Equipment is equipment[2].
enum class ItType { Usable = 0, Equipment = 1 };

struct Ingredients {
    int itemId = 1;
    ItType itemType = ItType::Usable;
    int quantity = 1;
    static void Describe(TypeBuilder<Ingredients>& t);
};

struct CraftData {
    std::string itemName;
    // Starts with two default entries, so an untouched recipe asks for one of usable item 1,
    // twice.
    std::vector<Ingredients> ingredient = std::vector<Ingredients>(2);
    Ingredients gotItem;
    static void Describe(TypeBuilder<CraftData>& t);
};

class CraftingDataC : public Component {
  public:
    std::vector<CraftData> craftingData = std::vector<CraftData>(3);
    static void Describe(TypeBuilder<CraftingDataC>& t);
};

class CraftingButton : public Component {
  public:
    Ref<Image> itemIcons;
    Ref<Text> itemNameText;
    static void Describe(TypeBuilder<CraftingButton>& t);
};

struct ShopBuyInfo {
    // 0 is the empty slot, so a new entry names no item.
    int itemId = 0;
    ItType itemType = ItType::Usable;
    static void Describe(TypeBuilder<ShopBuyInfo>& t);
};

class ShopButton : public Component {
  public:
    Ref<Image> itemIcons;
    Ref<Text> itemNameText;
    Ref<Text> priceText;
    static void Describe(TypeBuilder<ShopButton>& t);
};

class ConfirmationUI : public Component {
  public:
    Ref<SceneObject> basePanel;
    Ref<Text> priceText;
    Ref<SceneObject> inputField;  // the quantity box
    static void Describe(TypeBuilder<ConfirmationUI>& t);
};

}  // namespace dog
