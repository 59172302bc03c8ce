/*
 * Passes a click on only while the button and its canvas groups allow it.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (isInteractable && CanvasGroup::CombinedInteractable(gameObject())) onClick.Invoke();
}

}  // namespace engine
