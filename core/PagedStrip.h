#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

// A strip of pages swiped sideways, as the shop's weapon and outfit strips share it: a drag moves the
// strip with the finger; a release beyond `percentThreshold` of the screen width turns one page
// (1080 units) with a smooth-step move over `easing` seconds, a shorter one leaves it where it is.
// Showing the strip again puts it on its page. Main thread only.
class PagedStrip : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    glm::vec3 panelLocation{0.0f};
    float percentThreshold = 0.2f;  // of the screen width
    float easing = 0.5f;            // seconds of a page move
    int totalPages = 1;
    bool canDrag = true;
    glm::vec3 newLocation{0.0f};

    // One page back or forward from `newLocation`, within pages 1 to `totalPages`.
    void PrePage();
    void NextPage();

    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

protected:
    // The page counter the strip turns.
    [[nodiscard]] virtual int& Page() = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(glm::vec3 target);
    engine::Routine SmoothMove(glm::vec3 start, glm::vec3 end);

    bool located = false;
    engine::RoutineId moving{};
};
