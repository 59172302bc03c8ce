#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A plain clickable element: calls `onClick` when clicked (pressed and released over it) while it and
// its canvas groups are interactable. Game buttons that act on the press build on the pointer handlers
// instead.
class Button final : public Component, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    [[nodiscard]] bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }

    void OnPointerClick(const PointerEventData& event) override;

private:
    bool isInteractable = true;
};

}  // namespace engine
