#pragma once

#include <string_view>

class BuildingPanel;
class BuildingSystem;
class UIController;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The player's base as content: the base templates "Building/World1" to "Building/World3" (five
// tower slots in type order with picking colliders, deploy points), the tower models, effects and
// idle figures, the cloud transitions, the base camera and the base panel. Main thread.
namespace content::base {

// The layer of the towers' picking colliders.
inline constexpr int kBuildingLayer = 24;
inline constexpr std::string_view kBuildingLayerName = "Building";
// Where the base stands, far from the track; the base camera looks at it from above.
inline constexpr float kBaseX = 1000.0f;
// Name of the base panel under the canvas.
inline constexpr std::string_view kBasePanel = "buildingPanel";
// The conquest battle's fighters' animation controller, their shot, and the defence towers'
// projectile with its explosion.
inline constexpr std::string_view kConquestController = "Animators/ConquestFighter";
inline constexpr std::string_view kConquestShotPath = "Building/Fighter/Shot";
inline constexpr std::string_view kTowerAmmunitionPath = "Building/FX/TowerAmmunition";
inline constexpr std::string_view kTowerExplosionPath = "Building/FX/TowerExplosion";

// Registers the layer (whose picking colliders serve rays only and touch nothing), the templates
// and the cloud animations. Idempotent.
void RegisterBaseTemplates();

// Registers the panel's own templates (the revenge row). Called by RegisterBaseTemplates.
void RegisterPanelTemplates();

// Registers the conquest battle's fighters "Building/Fighter/" + "Ally", "Hero", "Enemy" and
// "OtherHero" (with their animations, shots and death effects) and the towers' projectile. Called
// by RegisterBaseTemplates.
void RegisterConquestTemplates();

// Builds the base panel under `canvas` (hidden), with its back button in `ui.backToMenuButton`.
// Returns its `BuildingPanel`. Call inside a construction scope.
BuildingPanel* BuildBasePanel(engine::Scene& scene, engine::GameObject& canvas, UIController& ui);

// Creates the base screen's controller with its base camera (also the battle camera), conquest
// object, figures, flag material and completion effect, wired to `panel`. Call inside a
// construction scope.
BuildingSystem* CreateBuildingSystem(engine::Scene& scene, BuildingPanel* panel);

// Gives the menu camera's first child (the menu's cloud overlay) its cloud animator.
void AddMenuClouds(engine::GameObject& clouds);

}  // namespace content::base
