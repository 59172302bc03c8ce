#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

// One star of the rating popup: a click rates with this star's number. Main thread only.
class StarButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    // Configured: 1 to 5.
    int id = 1;

    // Calls `RattingPanel::StarRate(id)` on the nearest rating panel above; none, nothing.
    void OnPointerClick(const engine::PointerEventData& event) override;
};
