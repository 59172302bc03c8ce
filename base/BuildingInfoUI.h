#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Text3D.h"

// A label over a tower that always faces the base camera. Nothing in the game writes it yet; a
// scene may bind `SetTextInfo`. Main thread only.
class BuildingInfoUI final : public engine::Component {
public:
    // Seconds before a counted change starts, and of the count itself.
    static constexpr float kCountDelay = 2.0f;
    static constexpr float kCountSeconds = 1.0f;
    // The "+N" popup rises this far (world units) over kCountDelay, then goes.
    static constexpr float kPopupRise = 10.0f;

    // The "+N" popup shown with a counted change (configured).
    engine::Template textFXPrefab;

    // Writes `current` into `text` at once; with `isLerpText`, after kCountDelay shows "+" and the
    // difference over the label and counts the text from `last` to `current` over kCountSeconds.
    void SetTextInfo(engine::Text3D& text, int last, int current, bool isLerpText);

protected:
    void LateUpdate() override;

private:
    engine::Routine CountUp(engine::Ref<engine::Text3D> text, int last, int current);
};
