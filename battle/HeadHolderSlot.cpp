/*
 * Swaps the head item by clearing the slot first and then building the new item under it.
 */
#include "battle/HeadHolderSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

void HeadHolderSlot::EquipItem(const std::string& itemName) {
    // Comes before the empty check, so an empty id takes the old item off.
    DeSelect();
    if (itemName.empty()) return;
    const engine::Template item = engine::TemplateRegistry::Load(std::string(kSkinsFolder) + itemName);
    currentItem = engine::Instantiate(item, &transform());
}

void HeadHolderSlot::DeSelect() {
    if (engine::GameObject* item = currentItem.Get()) engine::Destroy(item);
    currentItem = nullptr;
}
