/*
 * Closing destroys the popup and then notifies its queue, whose pointer is read beforehand so that
 * nothing is fetched from the popup after the destroy request.
 */
#include "core/BasePopup.h"

#include "core/PopupManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void BasePopup::Init(PopupManager& manager) {
    popupManager = &manager;
}

void BasePopup::ClosePopUp() {
    if (closed) return;
    closed = true;
    PopupManager* manager = popupManager.Get();
    engine::Destroy(&gameObject());
    if (manager) manager->CheckPopup(*this);
}
