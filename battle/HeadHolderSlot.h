#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The hero's head slot: holds at most one head item, built from the resource "Skins/" + its outfit
// id under the slot. Main thread only.
class HeadHolderSlot final : public engine::Component {
public:
    // Resource folder of the head items (and the weapons).
    static constexpr std::string_view kSkinsFolder = "Skins/";

    // The head item shown, or none.
    engine::Ref<engine::GameObject> currentItem;

    // Destroys the current head item, then shows the outfit `itemName` (empty: none). An id without a
    // template leaves the slot empty (the registry writes a debug line).
    void EquipItem(const std::string& itemName);
    // Destroys the current head item.
    void DeSelect();
};
