/*
 * Passes the opening clip's event on to the parent's panel, then hides the box, even when no panel
 * is found.
 */
#include "core/GiftBoxController.h"

#include "core/SurpriseGiftPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void GiftBoxController::Awake() {
    RegisterMethod("OpenBox", [this] { OpenBox(); });
}

void GiftBoxController::OpenBox() {
    if (engine::Transform* parent = transform().parent())
        if (auto* panel = parent->gameObject().GetComponent<SurpriseGiftPanel>()) panel->OpenBox();
    gameObject().SetActive(false);
}
