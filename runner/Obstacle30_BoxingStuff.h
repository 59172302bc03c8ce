#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The boxing gloves' holder; no behaviour of its own (each glove is an `Obstacle_Boxing`). Main
// thread only.
class Obstacle30_BoxingStuff final : public engine::Component {
public:
    // The gloves (configured; nothing reads it).
    std::vector<engine::Ref<engine::GameObject>> boxings;
};
