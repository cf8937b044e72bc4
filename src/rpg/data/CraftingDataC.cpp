/*
 * Describes recipes, shop records and their widgets to the type builder by pairing names with
 * member pointers. The descriptions nest as the data does: CraftingDataC holds CraftData entries
 * and those hold Ingredients, each level naming just its own members.
 */
#include "rpg/data/CraftingDataC.h"

namespace dog {

void Ingredients::Describe(TypeBuilder<Ingredients>& t) {
    t.Field("itemId", &Ingredients::itemId)
        .Field("itemType", &Ingredients::itemType)
        .Field("quantity", &Ingredients::quantity);
}

// ingredient is a list and gotItem a single record, yet both are Ingredients, so renaming a field
// there changes both what a recipe takes and what it gives.
void CraftData::Describe(TypeBuilder<CraftData>& t) {
    t.Field("itemName", &CraftData::itemName)
        .Field("ingredient", &CraftData::ingredient)
        .Field("gotItem", &CraftData::gotItem);
}

void CraftingDataC::Describe(TypeBuilder<CraftingDataC>& t) {
    t.Field("craftingData", &CraftingDataC::craftingData);
}

void CraftingButton::Describe(TypeBuilder<CraftingButton>& t) {
    t.Field("itemIcons", &CraftingButton::itemIcons)
        .Field("itemNameText", &CraftingButton::itemNameText);
}

void ShopBuyInfo::Describe(TypeBuilder<ShopBuyInfo>& t) {
    t.Field("itemId", &ShopBuyInfo::itemId).Field("itemType", &ShopBuyInfo::itemType);
}

void ShopButton::Describe(TypeBuilder<ShopButton>& t) {
    t.Field("itemIcons", &ShopButton::itemIcons)
        .Field("itemNameText", &ShopButton::itemNameText)
        .Field("priceText", &ShopButton::priceText);
}

void ConfirmationUI::Describe(TypeBuilder<ConfirmationUI>& t) {
    t.Field("basePanel", &ConfirmationUI::basePanel)
        .Field("priceText", &ConfirmationUI::priceText)
        .Field("inputField", &ConfirmationUI::inputField);
}

}  // namespace dog
