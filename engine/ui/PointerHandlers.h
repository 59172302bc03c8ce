#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The primary pointer's gesture as the event system passes it to handlers. Positions in screen
// pixels, origin bottom-left.
struct PointerEventData final {
    glm::vec2 position{0.0f};         // where the pointer is now
    glm::vec2 delta{0.0f};            // movement since the previous frame
    glm::vec2 pressPosition{0.0f};    // where it touched down
    Ref<GameObject> pointerEnter;     // the topmost raycast target under the pointer now
    Ref<GameObject> rawPointerPress;  // the topmost raycast target hit at the press
    Ref<GameObject> pointerPress;     // the object that took the press (down handler, else click handler)
    Ref<GameObject> pointerClick;     // the click handler found at the press
    Ref<GameObject> pointerDrag;      // the drag handler found at the press
    bool dragging = false;            // begin-drag has been sent
    bool eligibleForClick = false;    // false once a drag took the gesture from the press target
    int clickCount = 0;
};

// Pointer handlers: a component implements the ones it needs beside `Component`. The event system
// sends each event to every active and enabled component of the receiving object that implements it,
// in component order, during the input phase.

// The pointer touched down on this object or a child of it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// The pointer that pressed this object lifted (wherever it is now).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// The pointer lifted over the same click handler it pressed.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// The pointer moved past the drag threshold after pressing this object's drag handler.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

// Every frame the pointer moves while dragging (also the frame the drag begins).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

// The pointer lifted while dragging.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
