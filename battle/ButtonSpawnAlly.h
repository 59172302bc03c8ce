#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

// The spawn button of the tap-to-spawn bonus level: runs `callFunc` on each click. Main thread.
class ButtonSpawnAlly final : public engine::Component, public engine::IPointerClickHandler {
public:
    // The action of a click (the bonus level binds its tap here); empty does nothing.
    std::function<void()> callFunc;

    // Runs `callFunc`.
    void OnPointerClick(const engine::PointerEventData& event) override;
};
