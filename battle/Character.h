#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Rigidbody;
class GameObject;
}  // namespace engine

// A 2D follower on the plane of x and y: it walks towards its target while the target is more than
// 1 unit away and less than 2 units above it, and its animator's "speed" says whether it walks. A
// collision with a body on layer 10 writes the debug line "Die". Nothing else in the game refers to
// it. Main thread only.
class Character final : public engine::Component {
public:
    // World units walked per frame.
    static constexpr float kStep = 0.05f;
    // It walks only to a target farther than this, and lower above it than kMaxRise, world units.
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxRise = 2.0f;
    // Layer whose bodies end it.
    static constexpr int kDeadlyLayer = 10;

    // Configured: what it follows, its body and its animator (found on the object when unset).
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Animator> animator;

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
    void Update() override;
};
