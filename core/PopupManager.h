#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class BasePopup;

// A popup template with the kind of the popup it builds (its root carries a `BasePopup`).
struct PopupTemplate {
    int id = 0;
    engine::Template popup;
};

// The popup queue: one popup on screen at a time, the others waiting hidden in the order queued.
// Main thread only.
class PopupManager final : public engine::Component {
public:
    // Configured: where popups are created, and the templates by kind.
    engine::Ref<engine::GameObject> parent;  // popups are created under its transform
    std::vector<PopupTemplate> listPopup;
    // Created popups, waiting or shown, in queue order; the first one is on screen.
    std::vector<engine::Ref<BasePopup>> stackPopup;
    // The popup on screen, or null.
    engine::Ref<BasePopup> current;

    // Queues a hidden copy of every template of kind `popupId` (each under `parent`), then shows the
    // first queued popup when none is on screen. A kind without a template adds nothing.
    void ShowPopUp(int popupId);
    // As above, with the kind of `basePopup` (only its `id` is read).
    void ShowPopUp(const BasePopup& basePopup);
    // Called by a popup that closed: drops it from the queue and shows the next one, if any.
    void CheckPopup(const BasePopup& basePopup);

private:
    void ShowFirst();
};
