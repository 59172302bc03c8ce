#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;
class InputSystem;
class LayoutGroup;

// The UI pass of one scene, in the input phase right after the input sample: lays out the layout
// groups, then dispatches the primary pointer to the topmost raycast target.
//
// Topmost: the highest canvas sorting order, then the last in draw order (depth first over the
// hierarchy: later siblings, and children after their parent, are drawn on top).
// Dispatch, as a game engine user expects it:
// - down: to the first object up the parent chain from the hit that has a pointer-down handler;
// - up: to the object that took the press, wherever the pointer lifts;
// - click: on lifting, when the first click handler up the chain from the target under the pointer is
//   the one found at the press;
// - drag: the first object up the chain with a drag handler gets begin-drag once the pointer is
//   `dragThreshold` pixels from where it pressed, then drag on every frame it moves, end-drag on
//   lifting; a drag that begins on another object than the press target sends that target its up
//   and cancels the click.
// Created on first use by `Scene::System` (UI graphics and layout groups create it); main thread only.
class EventSystem final : public SceneSystem {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit EventSystem(Scene& scene);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current scene's event system, created on first use; null when no scene is current.
    [[nodiscard]] static EventSystem* current();

    // "Pointer over UI": whether an active raycast target lies under the pointer's current position
    // (hit-tested now, so changes made earlier in the frame count). The finger id is accepted for
    // callers that pass one; there is only the primary pointer.
    [[nodiscard]] bool IsPointerOverGameObject() const;
    [[nodiscard]] bool IsPointerOverGameObject(int fingerId) const;

    // The topmost raycast target containing `screenPoint` (pixels), or null.
    [[nodiscard]] Graphic* Raycast(glm::vec2 screenPoint) const;
    // Every raycast target containing `screenPoint`, topmost first.
    [[nodiscard]] std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint) const;

    // Pixels the pointer must travel from its press before a drag begins.
    [[nodiscard]] float dragThreshold() const { return threshold; }
    // Negative values are taken as 0.
    void SetDragThreshold(float pixels) { threshold = pixels < 0 ? 0 : pixels; }

    // The gesture in progress (or the last one, once lifted).
    [[nodiscard]] const PointerEventData& pointer() const { return data; }

    // Lays out every active layout group now, parents before children (also done each frame).
    void LayoutNow();

    // Called by graphics and layout groups as they are enabled and disabled.
    void Register(Graphic& graphic);
    void Unregister(Graphic& graphic);
    void Register(LayoutGroup& group);
    void Unregister(LayoutGroup& group);

private:
    void Process();
    void Press();
    void Move();
    void Lift();
    [[nodiscard]] GameObject* HitObject(glm::vec2 screenPoint) const;

    Scene& owner;
    InputSystem& input;
    std::vector<Ref<Graphic>> graphics;
    std::vector<Ref<LayoutGroup>> layoutGroups;
    PointerEventData data;
    float threshold = kDefaultDragThreshold;
};

}  // namespace engine
