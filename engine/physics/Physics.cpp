/*
 * Keeps the layer matrix and gravity in one static object that outlives scenes, and hands ray and
 * sphere queries to the physics world of whichever scene is current. Setters change that object at
 * once; a change to the matrix also raises a version number that a world can compare with the one
 * it last saw. Queries hold no state here: without a current scene they log and return an empty
 * result.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

struct Settings {
    std::array<unsigned, 32> collides;  // bit j of row i: layers i and j make contacts
    glm::vec3 gravity;
    std::uint64_t matrixVersion = 0;
};

// Built on the first call, so a static initialiser in another source file may already use the
// settings.
Settings& Current() {
    static Settings settings = [] {
        Settings s;
        s.collides.fill(~0u);
        s.gravity = kDefaultGravity;
        return s;
    }();
    return settings;
}

// Guards both the row index and the shift: `1u << 32` or a negative shift is undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer <= 31;
}

PhysicsWorld* CurrentWorld(const char* query) {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Debug(std::string("physics: ") + query + " without a current scene finds nothing");
        return nullptr;
    }
    return &scene->System<PhysicsWorld>();
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Debug("physics: layer collision " + std::to_string(a) + "/" + std::to_string(b) +
                   " refused, layers are 0 to 31");
        return;
    }
    auto& rows = Current().collides;
    // Compared below so that setting a pair to the value it already has leaves the version alone.
    const auto before = rows;
    if (collide) {
        // Both rows change to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5 and
        // row 5 gets bit 3. With `a` equal to `b` the same bit is set twice.
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
    if (rows != before) ++Current().matrixVersion;
}

std::uint64_t Physics::layerMatrixVersion() {
    return Current().matrixVersion;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Current().collides[a] & (1u << b)) == 0;
}

unsigned Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? Current().collides[layer] : 0u;
}

glm::vec3 Physics::gravity() {
    return Current().gravity;
}

void Physics::SetGravity(const glm::vec3& value) {
    Current().gravity = value;
}

void Physics::ResetSettings() {
    Current().collides.fill(~0u);
    // Raised, not zeroed: going back to an old number could hide the change from a world that
    // remembers it.
    ++Current().matrixVersion;
    Current().gravity = kDefaultGravity;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, unsigned mask, bool hitTriggers) {
    PhysicsWorld* world = CurrentWorld("Raycast");
    return world && world->Raycast(ray, hit, maxDistance, mask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, unsigned mask) {
    return Raycast(ray, nullptr, maxDistance, mask, true);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned mask,
                                            bool hitTriggers) {
    PhysicsWorld* world = CurrentWorld("RaycastAll");
    return world ? world->RaycastAll(ray, maxDistance, mask, hitTriggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, unsigned mask,
                                              bool hitTriggers) {
    PhysicsWorld* world = CurrentWorld("OverlapSphere");
    return world ? world->OverlapSphere(centre, radius, mask, hitTriggers) : std::vector<Collider*>{};
}

}  // namespace engine
