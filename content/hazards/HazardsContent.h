#pragma once

#include <string>
#include <string_view>
#include <vector>

class LevelController;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The track's hazards as content: the obstacle, trap and pickup templates (one per obstacle class),
// their collision layers, the parts that make a soldier mortal (hit box handler, blood burst, death
// effect), and the dressing that hangs hazards on the level modules' anchors. Main thread.
namespace content::hazards {

// Layers of the hazards' colliders.
inline constexpr int kObstacleLayer = 20;      // deadly parts and trap plates, reached by hit boxes
inline constexpr int kHazardSensorLayer = 21;  // zones, sensors and pickups, reached by members' colliders
inline constexpr std::string_view kObstacleLayerName = "Obstacle";
inline constexpr std::string_view kHazardSensorLayerName = "Hazard Sensor";

// Resource path of the template of obstacle class `className` ("Hazards/Obstacle9_Axe").
[[nodiscard]] std::string HazardPath(std::string_view className);
// Resource paths of the other hazard templates.
inline constexpr std::string_view kDestroyableObstaclePath = "Hazards/DestroyableObstacle";
inline constexpr std::string_view kDestructionFxPath = "Hazards/DestructionFX";
inline constexpr std::string_view kCoinItemPath = "Items/Coin";
// An enemy soldier on the track that takes the first member reaching it into a duel.
inline constexpr std::string_view kTrackEnemyPath = "Hazards/EnemySoldier";

// Names the two hazard layers and sets their rows of the layer matrix: deadly parts touch only hit
// boxes, sensors only members' standard colliders. Safe to call again.
void ConfigureHazardLayers();

// Registers every hazard template (each obstacle class, the fragile wall, the destructible obstacle,
// the machine gun, the destruction effect, the coin and the enemy soldier). Safe to call again.
void RegisterHazardTemplates();

// The names of the obstacle classes that have a template, in the order they are registered.
[[nodiscard]] const std::vector<std::string>& HazardClassNames();

// Makes a soldier built by the crowd content mortal: its hit box child ("HitBox") gets the contact
// handler, a blood burst and the destruction effect, its root a death effect. Idempotent.
void EquipSoldier(engine::Scene& scene, engine::GameObject& root);

// Turns a pickup template's copy into a live pickup of `itemType` (an `ItemType` value): trigger,
// glow, grab effect, and its "Mesh" child as the mesh. Idempotent.
void EquipPickup(engine::Scene& scene, engine::GameObject& root, int itemType);

// Dresses a laid or template module with hazards: each obstacle anchor ("Obstacle_Saw",
// "Obstacle_Hammer_0"…) gets its obstacle, a trap anchor the module's traps wired to its floor
// button, coin rows their coins, and each module family its own extra hazards. Run after the crowd's
// dressing (the traps are wired to the button it makes). Idempotent.
void DressHazards(engine::Scene& scene, engine::GameObject& module);

// Registers again every level-module template of the catalogue (fixed maps, jump, module, speed and
// bonus maps) and the three pickups so that their copies come with hazards. Call after
// `content::crowd::DressLevelTemplates`; then `EquipBuilderPickups` for a builder made before.
void DressHazardTemplates();

// Points a level builder's key, gift and sword templates at the registered (dressed) ones.
void EquipBuilderPickups(LevelController& builder);

}  // namespace content::hazards
