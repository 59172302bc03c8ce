#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/PathTween.h"

// A ball that rolls down the track once, at the first contact with its trigger: it moves to the
// first path point over `duration` and then follows the path through the other points over
// `duration`. Main thread only.
class Obstacle_RollingBall final : public engine::Component {
public:
    // The ball, and the points of its path in order (configured).
    engine::Ref<engine::GameObject> theBall;
    std::vector<engine::Ref<engine::GameObject>> tranPaths;
    // Shape of the path, and seconds of each of the two moves.
    engine::PathType pathType = engine::PathType::CatmullRom;
    float duration = 3.0f;
    // The path's points after the first, taken when the ball reaches the first.
    std::vector<glm::vec3> pos;
    // The ball has been set rolling.
    bool triggered = false;

    // The first contact sets the ball rolling.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnRolling();
};
