/*
 * Turns a press or drag into a value and mirrors that value in the fill and handle anchors. The
 * pointer's place across the slider's width becomes a fraction, then a value in the range, and
 * enters SetValue just as a value set in code does. Store does the writing and updates the anchors
 * before SetValue notifies, so listeners find them already matching.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Conform(float value) const {
    // std::clamp needs the smaller bound first, so sorting the ends keeps a reversed range such as
    // low 10, high 0 valid.
    const float clamped = std::clamp(value, std::min(low, high), std::max(low, high));
    return whole ? std::round(clamped) : clamped;
}

bool Slider::Store(float value) {
    const float conformed = Conform(value);
    // Comparing after conforming means that with whole numbers on, 3.2 over a current 3 changes
    // nothing and notifies nobody.
    if (conformed == current) return false;
    current = conformed;
    UpdateVisuals();
    return true;
}

void Slider::SetValue(float value) {
    if (Store(value)) onValueChanged.Invoke(current);
}

void Slider::SetValueWithoutNotify(float value) {
    Store(value);
}

void Slider::SetMinValue(float value) {
    low = value;
    SetValue(current);
}

void Slider::SetMaxValue(float value) {
    high = value;
    SetValue(current);
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    SetValue(current);
}

float Slider::normalizedValue() const {
    if (high == low) return 0.0f;
    return std::clamp((current - low) / (high - low), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(low + (high - low) * value);
}

void Slider::SetFillRect(RectTransform* rect) {
    fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handle = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    // Only the x anchors follow the value; the y anchors are passed back unchanged.
    if (RectTransform* f = fill.Get()) f->SetAnchors({0.0f, f->anchorMin().y}, {t, f->anchorMax().y});
    if (RectTransform* h = handle.Get()) h->SetAnchors({t, h->anchorMin().y}, {t, h->anchorMax().y});
}

void Slider::FollowPointer(const PointerEventData& event) {
    if (!isInteractable || !CanvasGroup::CombinedInteractable(gameObject())) return;
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    const Rect area = own->ScreenRect();
    if (area.width <= 0) return;
    SetNormalizedValue(std::clamp((event.position.x - area.x) / area.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& event) {
    FollowPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    FollowPointer(event);
}

}  // namespace engine
