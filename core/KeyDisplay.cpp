/*
 * Switches key slots between their full and empty sprites, keeping isEmpty in step even when no
 * image is set.
 */
#include "core/KeyDisplay.h"

void KeyDisplay::SetImageKey() {
    if (engine::Image* shown = image.Get()) shown->SetSprite(key);
    isEmpty = false;
}

void KeyDisplay::SetEmpty() {
    if (engine::Image* shown = image.Get()) shown->SetSprite(hideKey);
    isEmpty = true;
}

void KeyDisplay::ShowFirst(std::span<KeyDisplay* const> slots, int full) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A missing slot still uses up its place in the count.
        if (!slots[i]) continue;
        if (static_cast<int>(i) < full)
            slots[i]->SetImageKey();
        else
            slots[i]->SetEmpty();
    }
}
