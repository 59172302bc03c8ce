/*
 * Passes a click on to the bound function, when there is one.
 */
#include "battle/ButtonSpawnAlly.h"

void ButtonSpawnAlly::OnPointerClick(const engine::PointerEventData& /*event*/) {
    if (callFunc) callFunc();
}
