#pragma once

#include <functional>

#include "engine/core/Component.h"

// The press button whose action fires on touch. Only the action slot is declared so far; the press
// button with its tint and pulse replaces this declaration.
class ButtonController final : public engine::Component {
public:
    // The action run when the button is pressed; set in code by the panel that owns the button.
    // May be empty (then a press does nothing). Main thread.
    std::function<void()> CallFunc;
};
