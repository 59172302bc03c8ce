#pragma once

#include <string>

#include "engine/core/Component.h"

// The hero's head slot. Only the two operations the player economy calls are declared so far; the
// fighter equipment replaces this declaration.
class HeadHolderSlot final : public engine::Component {
public:
    // Replaces the head item by the outfit `itemName` (empty: none). Does nothing yet.
    void EquipItem(const std::string& /*itemName*/) {}
    // Removes the head item. Does nothing yet.
    void DeSelect() {}
};
