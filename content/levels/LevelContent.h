#pragma once

#include <string>
#include <vector>

class LevelController;

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace content {

// The resource paths of the level templates, in the order of the level builder's lists.
struct LevelCatalogue {
    std::string startBox;
    std::vector<std::string> fixedMaps;
    std::vector<std::string> jumps;
    std::vector<std::string> modules;
    std::vector<std::string> speeds;
    // Turn pairs: entries 0 and 1, entries 2 and 3; the second of a pair turns back to +z.
    std::vector<std::string> turns;
    // Bonus maps; the entry before the last is never drawn by the bonus choice.
    std::vector<std::string> bonusMaps;
    std::vector<std::string> castles;
    std::string finalBonus;
    std::string keyItem;
    std::string giftItem;
    std::string swordItem;
};

// Registers every level template (start box, fixed maps, jump, module, speed and turn modules,
// castles, bonus maps, final-bonus chest, pickups) under its resource path. Safe to call again: a
// second call registers the same factories anew. Main thread.
void RegisterLevelTemplates();

// The catalogue of the registered templates (registers them on first use).
[[nodiscard]] const LevelCatalogue& LevelTemplatesCatalogue();

// Builds the scene's level builder under `parent`: its object with the permanent ground as child 0,
// the ally stats record, and a LevelController whose lists hold prototypes of the catalogue's
// templates (kept under an inactive root object "LevelTemplates"). Awake runs when the whole tree is
// built; the first level is built at the builder's first frame. Main thread.
LevelController* CreateLevelBuilder(engine::Scene& scene, engine::Transform* parent = nullptr);

}  // namespace content
