#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between `minValue` and `maxValue`, set in code or by pressing and dragging along the
// slider's rect (left is the minimum). The fill rect, when set, is stretched from the left edge to
// the value; the handle rect sits at the value.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    // Called with the new value whenever it changes (not by the WithoutNotify setter).
    UiEvent<float> onValueChanged;

    [[nodiscard]] float minValue() const { return low; }
    [[nodiscard]] float maxValue() const { return high; }
    // Each keeps the value inside the new range (notifying when that moves it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    [[nodiscard]] bool wholeNumbers() const { return whole; }
    // Whole numbers round the value (and every later one) to the nearest integer.
    void SetWholeNumbers(bool value);
    [[nodiscard]] float value() const { return current; }
    // Clamps (and rounds with whole numbers), then notifies when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 of the range (0 when the range is empty).
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float value);
    [[nodiscard]] bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }

    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    [[nodiscard]] float Conform(float value) const;
    // Stores the conformed value; true when it changed.
    bool Store(float value);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& event);

    float low = 0.0f;
    float high = 1.0f;
    float current = 0.0f;
    bool whole = false;
    bool isInteractable = true;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
};

}  // namespace engine
