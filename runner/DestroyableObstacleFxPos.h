#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The points where explosion effects appear when a boosting crowd smashes this destructible obstacle
// (see `AllyCollidingHandler`). Without it, the touched collider's own position is the one point.
// Plain data, configured on the obstacle's template. Main thread only.
class DestroyableObstacleFxPos final : public engine::Component {
public:
    // The explosion points, in order; empty at construction.
    std::vector<engine::Ref<engine::GameObject>> destructionFxPos;
};
