#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The scenery along the laid map. Only the map laying's entry is declared so far; the scenery
// replaces this declaration.
class EnvironmentController final : public engine::Component {
public:
    // The scene's scenery while it lives (main thread).
    static inline EnvironmentController* Instance = nullptr;

    // Shows the scenery tiles for the given straight segments (centres, running directions and
    // lengths, equal in count). Does nothing yet.
    void DisplayElements(bool /*goldCollectingMap*/, float /*bonusMapLength*/,
                         const std::vector<glm::vec3>& /*genPos*/, const std::vector<glm::vec3>& /*genDir*/,
                         const std::vector<float>& /*genLength*/) {}

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
