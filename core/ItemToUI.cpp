/*
 * Starts the flight on enable, from the icon's anchor to the target's position as read at that
 * moment; without a target the icon is destroyed.
 */
#include "core/ItemToUI.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

void ItemToUI::OnEnable() {
    if (!posInUI) posInUI = scene().FindWithTag(kCoinTargetTag);
    engine::GameObject* target = posInUI.Get();
    if (!target) {
        engine::Log::Debug("itemtoui: no element tagged Pos_Coin, " + gameObject().name() +
                           " removed at once");
        engine::Destroy(&gameObject());
        return;
    }
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition({0.0f, 0.0f});
    // The callback holds a Ref, not a pointer, so an icon destroyed during the flight is not
    // destroyed again.
    const engine::Ref<engine::GameObject> self(&gameObject());
    engine::Tweens::Move(transform(), target->transform().position(), kFlightSeconds).OnComplete([self] {
        if (engine::GameObject* flying = self.Get()) engine::Destroy(flying);
    });
}
