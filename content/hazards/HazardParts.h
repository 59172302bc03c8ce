#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class BoxCollider;
class GameObject;
class Scene;
}  // namespace engine

// Building blocks of the hazard templates. Main thread.
namespace content::hazards::parts {

// A child of `parent` at a local position.
engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec3& localPosition = glm::vec3(0.0f));

// A deadly part: a child with a box trigger of `size` around `center` (local), tagged as an obstacle
// collider (or `tag`), on the obstacle layer.
engine::GameObject* Deadly(engine::Scene& scene, engine::GameObject& parent, const glm::vec3& size,
                           const glm::vec3& center, std::string_view tag = {});

// A box trigger of `size` around `center` on `object`, on the sensor layer.
engine::BoxCollider* Sensor(engine::GameObject& object, const glm::vec3& size, const glm::vec3& center);

// An enemy soldier standing on the track, facing the arriving crowd: its model (child 0) with the
// trooper's animations and gunfire, a death effect, and its duel trigger (child 1) in front of it.
engine::GameObject* BuildTrackEnemy(engine::Scene& scene);

// Registers a one-state animation controller `name` whose state (and clip) is `state`, unless it is
// registered already; returns the controller's name.
std::string_view OneStateController(std::string_view name, std::string_view state);

}  // namespace content::hazards::parts
