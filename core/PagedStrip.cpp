/*
 * Moves a strip of pages by buttons or by dragging. panelLocation is the resting place of the
 * current page and the base of each drag. A page turn changes the counter from Page() and shifts
 * the target by one page width the other way, then MoveTo starts the slide; both must change
 * together or number and picture drift apart.
 */
#include "core/PagedStrip.h"

#include <algorithm>

#include "core/SwipeStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"

void PagedStrip::Start() {
    panelLocation = newLocation = transform().localPosition();
    located = true;
}

void PagedStrip::OnEnable() {
    // A page move cut short by hiding the strip must not leave it between pages.
    if (located) transform().SetLocalPosition(panelLocation);
}

void PagedStrip::OnDisable() {
    if (moving.IsValid()) StopRoutine(moving);
    moving = {};
}

void PagedStrip::PrePage() {
    if (Page() <= 1) return;
    --Page();
    newLocation.x += SwipeStep::kPageWidth;
    MoveTo(newLocation);
}

void PagedStrip::NextPage() {
    if (Page() >= totalPages) return;
    ++Page();
    newLocation.x -= SwipeStep::kPageWidth;
    MoveTo(newLocation);
}

void PagedStrip::OnDrag(const engine::PointerEventData& event) {
    if (!canDrag) return;
    const float difference = event.pressPosition.x - event.position.x;
    transform().SetLocalPosition(panelLocation - glm::vec3(difference, 0.0f, 0.0f));
}

void PagedStrip::OnEndDrag(const engine::PointerEventData& event) {
    if (!canDrag) return;
    // Positive for a drag to the left: pressed at 700 and released at 450 on a screen 1000 wide
    // gives 0.25, beyond the default 0.2.
    const float ratio =
        (event.pressPosition.x - event.position.x) / static_cast<float>(engine::Screen::width());
    const SwipeStep::Result step = SwipeStep::Decide(ratio, percentThreshold, Page(), totalPages);
    if (step == SwipeStep::Result::Stay) return;
    newLocation = panelLocation;
    if (step == SwipeStep::Result::Forward) {
        ++Page();
        newLocation.x -= SwipeStep::kPageWidth;
    } else if (step == SwipeStep::Result::Back) {
        --Page();
        newLocation.x += SwipeStep::kPageWidth;
    }
    MoveTo(newLocation);
}

void PagedStrip::MoveTo(glm::vec3 target) {
    if (moving.IsValid()) StopRoutine(moving);
    moving = StartRoutine(SmoothMove(transform().localPosition(), target));
    // Takes the target at once, not on arrival, so OnEnable can finish an interrupted slide and a
    // new drag starts from the right page.
    panelLocation = target;
}

engine::Routine PagedStrip::SmoothMove(glm::vec3 start, glm::vec3 end) {
    for (float t = 0.0f; t <= 1.0f;) {
        t += engine::Time::deltaTime() / easing;
        // The last step can carry t past 1; the clamp keeps the strip from overshooting its page.
        transform().SetLocalPosition(glm::mix(start, end, SwipeStep::Smooth(std::min(t, 1.0f))));
        co_await engine::NextFrame();
    }
}
