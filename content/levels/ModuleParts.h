#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runner/ItemMapModel.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// A prop inside a module: a named anchor object at a local position. The crowd and obstacle
// templates hang their components on these anchors.
struct PropAnchor {
    std::string name;
    glm::vec3 localPosition{0.0f};
};

// The configured description of one straight module (jump, module, speed, start box, bonus map).
struct StraightModuleSpec {
    std::string path;
    Map_item_type type = Map_item_type::Module;
    float length = 25.0f;
    int hardlevel = 1;
    bool isUse4StartLevel = false;
    bool isOverBegin = false;
    bool isEmptyEnd = true;
    int posStart = 4;
    // Neutral soldiers waiting on the track, placed in rows along the module.
    int neutralSoldiers = 0;
    // Obstacles, pads and other props.
    std::vector<PropAnchor> props;
    // Pickups are placed at an "ItemAnchor" child when set.
    bool hasItemAnchor = true;
};

// Creates the root of a module with its ItemMapModel filled from `spec`, its "Path" ground piece,
// its soldiers, props and pickup anchor. The root's local origin is the module's centre.
engine::GameObject* BuildStraightModule(engine::Scene& scene, const StraightModuleSpec& spec);

// Adds a named child at a local position.
engine::GameObject* AddAnchor(engine::Scene& scene, engine::GameObject& parent, std::string_view name,
                              const glm::vec3& localPosition);

// Registers `spec` as a template at `spec.path`.
void RegisterStraightModule(const StraightModuleSpec& spec);

}  // namespace content
