#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

// The kind of a press button: an ads button pulses to draw the eye.
enum class ButtonType { Normal = 0, ADs = 1 };

// The press button: its action fires as soon as the finger touches it (pointer down), before any
// release; moving off the button does not cancel it. The button's image is tinted while pressed
// and gets its colour back on release or when the button is hidden. Main thread only.
class ButtonController final : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
public:
    // The action run when the button is pressed; set in code by the panel that owns the button.
    // May be empty (then a press only tints). The action may destroy the button itself.
    std::function<void()> CallFunc;
    // The image on the same object, taken when the button first becomes active (may stay null).
    engine::Ref<engine::Image> buttonImage;
    // The image's colour when the button first became active.
    glm::vec4 defaultColor{1.0f};
    // The tint while pressed.
    glm::vec4 colorChange{0.8f, 0.8f, 0.8f, 1.0f};
    // Configured.
    ButtonType buttonType = ButtonType::Normal;

    // The scale an ads button pulses to, and the seconds of one half of the pulse.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1.2f;

    // Tints the image, then runs `CallFunc` when set.
    void OnPointerDown(const engine::PointerEventData& event) override;
    // Restores the image's colour.
    void OnPointerUp(const engine::PointerEventData& event) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void RestoreColor();
};
