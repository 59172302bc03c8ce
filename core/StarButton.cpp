/*
 * Hands a star's click to the enclosing rating panel, looked up at each click.
 */
#include "core/StarButton.h"

#include "core/RattingPanel.h"
#include "engine/core/GameObject.h"

void StarButton::OnPointerClick(const engine::PointerEventData& /*event*/) {
    if (RattingPanel* panel = gameObject().GetComponentInParent<RattingPanel>()) panel->StarRate(id);
}
