#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray query.
struct RaycastHit {
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // surface normal at the hit, world space
    float distance = 0.0f;   // from the ray's origin, world units
    Collider* collider = nullptr;

    // The hit collider's attached body, or null.
    [[nodiscard]] Rigidbody* rigidbody() const;
    // The hit collider's transform, or null when nothing was hit.
    [[nodiscard]] Transform* transform() const;
};

// Process-wide physics settings (the layer collision matrix and gravity, set by content at start-up)
// and the queries of the current scene's physics world. Main thread only.
class Physics final {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Whether colliders on layers `a` and `b` (0–31) make contacts; symmetric, all pairs by default.
    // Read at every step, so a change acts from the next step on. Bad layers are refused (logged).
    static void SetLayerCollision(int a, int b, bool collide);
    // As SetLayerCollision(a, b, !ignore).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // True when the two layers make no contacts; false for bad layers.
    [[nodiscard]] static bool GetIgnoreLayerCollision(int a, int b);
    // Bit i set when `layer` makes contacts with layer i; 0 for a bad layer.
    [[nodiscard]] static unsigned GetLayerCollisionMask(int layer);
    // Grows whenever the layer matrix changes, so the physics worlds know to read it again.
    [[nodiscard]] static std::uint64_t layerMatrixVersion();

    // World acceleration of bodies that use gravity, units / s²; (0, −9.81, 0) by default.
    [[nodiscard]] static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& value);
    // Every layer pair collides and gravity is the default again (tests call it in SetUp).
    static void ResetSettings();

    // The nearest collider hit by the ray within `maxDistance` on a layer in `mask`, triggers only
    // when `hitTriggers`. Fills `hit` (when not null) and returns true on a hit. Poses are taken from
    // the transforms at the time of the call. A ray starting inside a collider does not hit it.
    static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity, unsigned mask = ~0u,
                        bool hitTriggers = true);
    // As above, without the hit record.
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, unsigned mask = ~0u);
    // Every collider hit by the ray, nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                                            unsigned mask = ~0u, bool hitTriggers = true);
    // Every collider on a layer in `mask` that overlaps the sphere, triggers included unless asked,
    // in creation order.
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                              unsigned mask = ~0u, bool hitTriggers = true);
};

}  // namespace engine
