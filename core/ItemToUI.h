#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A flying reward icon: when shown it flies to a screen element (by default the HUD coin counter,
// the object tagged `kCoinTargetTag`) in 1 s and destroys itself there. Main thread only.
class ItemToUI final : public engine::Component {
public:
    static constexpr const char* kCoinTargetTag = "Pos_Coin";
    static constexpr float kFlightSeconds = 1.0f;

    glm::vec4 colorChange{1.0f};
    // The screen element to fly to; found by tag when not configured.
    engine::Ref<engine::GameObject> posInUI;
    glm::vec3 worldPos{0.0f};
    glm::vec3 screenPoint{0.0f};
    bool isMoveUI = false;

protected:
    void OnEnable() override;
};
