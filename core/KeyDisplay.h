#pragma once

#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// One key slot, full or empty. The HUD's key display and the chest room each use three.
// Main thread only.
class KeyDisplay final : public engine::Component {
public:
    // Configured sprites: the full and the empty key.
    std::string key = "key_full";
    std::string hideKey = "key_empty";
    // Configured: the slot's image.
    engine::Ref<engine::Image> image;
    bool isEmpty = true;

    // Shows the full key; `isEmpty` = false.
    void SetImageKey();
    // Shows the empty key; `isEmpty` = true.
    void SetEmpty();

    // Fills the first `full` slots and empties the rest (missing slots are skipped).
    static void ShowFirst(std::span<KeyDisplay* const> slots, int full);
};
