#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/BulletController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The conquest fighters' cosmetic shots, reused: a shot makes the straight flight of
// `BulletController::Normal` for its 2 s, then waits hidden until a fighter fires one of its kind
// again, so a battle of a hundred guns makes and destroys no objects while it lasts. Shots are
// top-level objects (a flight moves them in world space, with no parent to go through); the
// battle hides those in flight when it is hidden. Kinds are told apart by their template's path.
// Main thread only.
class WarriorShotPool final {
public:
    // Seconds a shot flies.
    static constexpr double kShotLifetime = BulletController::kUnpooledLifetime;

    // One shot of `shot` at `at`, turned `turn`, on collision layer `layer` (none when negative),
    // flying along `direction` at `speed` from the scene time `now`; a waiting one of its kind when
    // there is one, else a new one. Null when the template builds nothing.
    engine::GameObject* Fire(const engine::Template& shot, const glm::vec3& at, const glm::quat& turn,
                             int layer, const glm::vec3& direction, float speed, double now);
    // Hides the shots whose flight is over at the scene time `now`.
    void ReturnExpired(double now);
    // Hides every shot in flight.
    void ReturnAll();

    [[nodiscard]] std::size_t flying() const { return inFlight.size(); }
    [[nodiscard]] std::size_t waiting() const;

private:
    struct Flight {
        engine::Ref<engine::GameObject> shot;
        std::string kind;
        double until = 0.0;
    };

    [[nodiscard]] engine::GameObject* TakeWaiting(const std::string& kind);
    void Park(const Flight& flight);

    // Oldest first: every shot flies as long, so this is also the order in which they end.
    std::deque<Flight> inFlight;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> parked;
};
