/*
 * Tints the button's image on a press and runs the bound action; release and disabling both write
 * back the colour that Start read, so Start has to run before a press for the right colour to
 * return.
 */
#include "core/ButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void ButtonController::Start() {
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    buttonImage = image;
    // Without an image there is no pulse either, even for an ads button.
    if (!image) return;
    defaultColor = image->color();
    colorChange = {0.8f, 0.8f, 0.8f, 1.0f};
    if (buttonType == ButtonType::ADs)
        engine::Tweens::Scale(transform(), kPulseScale, kPulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

void ButtonController::OnPointerDown(const engine::PointerEventData& /*event*/) {
    if (engine::Image* image = buttonImage.Get()) image->SetColor(colorChange);
    if (!CallFunc) return;
    // The action may rebind or destroy this button; run a copy.
    const std::function<void()> action = CallFunc;
    action();
}

void ButtonController::OnPointerUp(const engine::PointerEventData& /*event*/) {
    RestoreColor();
}

void ButtonController::OnDisable() {
    RestoreColor();
}

void ButtonController::RestoreColor() {
    if (engine::Image* image = buttonImage.Get()) image->SetColor(defaultColor);
}
