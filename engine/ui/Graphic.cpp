/*
 * Makes a graphic reachable by the pointer: it is registered with the scene's event system while
 * enabled, and answers that system's hit tests and sorting queries from its canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::Above(gameObject());
}

int Graphic::sortingOrder() const {
    const Canvas* drawnBy = canvas();
    return drawnBy ? drawnBy->sortingCanvas().sortingOrder() : 0;
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    if (!IsAlive() || !isActiveAndEnabled() || !isRaycastTarget) return false;
    const Canvas* drawnBy = canvas();
    const RectTransform* rect = rectTransform();
    // The nearest canvas counts even when disabled, so turning off a nested one stops hits
    // although an outer canvas is enabled.
    if (!drawnBy || !drawnBy->enabled() || !rect) return false;
    // The group walk comes last, so it runs only for graphics under the point.
    return rect->ScreenRect().Contains(screenPoint) && CanvasGroup::CombinedBlocksRaycasts(gameObject());
}

void Graphic::OnEnable() {
    scene().System<EventSystem>().Register(*this);
}

void Graphic::OnDisable() {
    // Never creates the system: this also runs while the scene is torn down.
    if (EventSystem* events = scene().FindSystem<EventSystem>()) events->Unregister(*this);
}

}  // namespace engine
