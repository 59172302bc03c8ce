#pragma once

#include "engine/input/Rect.h"

namespace engine {

// Something that occupies a rectangle of the screen and can be aimed at by a finger (UI elements
// implement it beside `Component`, so `GameObject::GetComponent<ScreenTarget>()` finds them).
class ScreenTarget {
public:
    virtual ~ScreenTarget() = default;
    // The element's rectangle in screen pixels, origin bottom-left, as laid out now.
    [[nodiscard]] virtual Rect ScreenRect() const = 0;
};

}  // namespace engine
