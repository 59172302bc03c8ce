/*
 * Keeps a label turned with the base camera and writes numbers into 3D texts, at once or as a
 * delayed count. The counted path runs as a routine that waits, shows a popup and then hands the
 * count to a tween. Both stages hold the text through a `Ref`, since it may be destroyed while
 * they run.
 */
#include "base/BuildingInfoUI.h"

#include <cmath>

#include "base/BuildingSystem.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

void BuildingInfoUI::LateUpdate() {
    const BuildingSystem* system = BuildingSystem::Instance;
    const ScrollAndPinch* scroll = system ? system->scroll.Get() : nullptr;
    // Copying the rotation, rather than aiming at the camera's position, keeps the label parallel
    // to the view wherever it stands.
    if (const engine::GameObject* camera = scroll ? scroll->mainCam.Get() : nullptr)
        transform().SetRotation(camera->transform().rotation());
}

void BuildingInfoUI::SetTextInfo(engine::Text3D& text, int last, int current, bool isLerpText) {
    // A disabled label writes the final number directly instead of starting a routine.
    if (!isLerpText || !isActiveAndEnabled()) {
        text.SetText(std::to_string(current));
        return;
    }
    StartRoutine(CountUp(engine::Ref<engine::Text3D>(&text), last, current));
}

engine::Routine BuildingInfoUI::CountUp(engine::Ref<engine::Text3D> text, int last, int current) {
    co_await engine::Wait(kCountDelay);
    engine::Text3D* label = text.Get();
    if (!label) co_return;
    if (textFXPrefab) {
        // Only the height and depth follow the text; x is fixed at 20.
        const glm::vec3 at{20.0f, label->transform().position().y, label->transform().position().z};
        if (engine::GameObject* popup =
                engine::Instantiate(textFXPrefab, at, transform().rotation(), &transform())) {
            if (auto* caption = popup->GetComponentInChildren<engine::Text3D>())
                caption->SetText("+" + std::to_string(current - last));
            engine::Tweens::MoveY(popup->transform(), at.y + kPopupRise, kCountDelay);
            engine::Destroy(popup, kCountDelay);
        }
    }
    // The popup and the count start together, after the wait. Values are rounded to the nearest
    // integer, so halfway from 10 to 15 the text shows 13.
    engine::Tweens::Value(*label, static_cast<float>(last), static_cast<float>(current), kCountSeconds,
                          [text](float value) {
                              if (engine::Text3D* shown = text.Get())
                                  shown->SetText(std::to_string(static_cast<int>(std::lround(value))));
                          });
}
