#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PopupManager;

// A popup of the popup queue: its kind (`id`) and the queue it belongs to. Created hidden by
// `PopupManager::ShowPopUp`, shown when its turn comes, destroyed by `ClosePopUp`. Main thread only.
class BasePopup : public engine::Component {
public:
    // The popup kind (1 remove-ads offer, 2 rating); configured on the template.
    int id = 0;
    // The queue this popup belongs to; set by `Init`.
    engine::Ref<PopupManager> popupManager;

    // Sets the queue this popup reports its closing to.
    void Init(PopupManager& manager);
    // Destroys the popup and lets its queue show the next one. A second call does nothing.
    void ClosePopUp();

private:
    bool closed = false;
};
