#pragma once

#include <string_view>

class AlliesController;
class GameMaster;

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

// The crowd's content: collision layers, the hero and neutral-soldier templates, the crowd root, and
// the crowd's parts on the level modules (soldiers, turning detectors, jump and boost pads, floor
// buttons). Main thread.
namespace content::crowd {

// Layers of the crowd's colliders.
inline constexpr int kNeutralCharacterLayer = 8;  // a neutral soldier's standard collider
inline constexpr int kAllyCharacterLayer = 9;     // a crowd member's standard collider
inline constexpr int kGathererLayer = 10;         // a neutral soldier's gatherer trigger
inline constexpr int kTrackTriggerLayer = 11;     // turning detectors, jump and boost pads
inline constexpr std::string_view kGathererLayerName = "Ally Gatherer";
inline constexpr std::string_view kTrackTriggerLayerName = "Track Trigger";

// Resource paths of the templates.
inline constexpr std::string_view kHeroPath = "Characters/Hero";
inline constexpr std::string_view kNeutralSoldierPath = "Characters/NeutralSoldier";

// Names the crowd's layers and sets their rows of the layer matrix: gatherers and track triggers are
// reached only by crowd members' standard colliders, and members do not touch each other.
void ConfigureCrowdLayers();

// Registers the hero and neutral-soldier templates. Safe to call again.
void RegisterCrowdTemplates();

// Turns `root` into a neutral soldier standing on the track: status, troop animator, turning
// navigator, jump, and the children standard collider (0), hit box (1), mesh (2) and gatherer (3).
void BuildNeutralSoldier(engine::Scene& scene, engine::GameObject& root);

// Creates the crowd's root "AlliesCrowd" (with `AlliesController` and `AlliesMovement`) and the
// dead members' container, wired to `master` (and `master` to them). The hero is created when the
// crowd first becomes active. Layers and templates are set up first.
AlliesController* CreateCrowd(engine::Scene& scene, GameMaster& master, engine::Transform* parent = nullptr);

// Dresses a laid or template module: every "NeutralSoldier_*" anchor becomes a neutral soldier, a
// "TurningDetector" anchor gets its detector, "JumpPad" and "BoostPad" anchors their pads, and a
// "TriggerButton" anchor its button.
void DressModule(engine::Scene& scene, engine::GameObject& module);

// Registers again every level-module template of the level catalogue so that its copies come
// dressed (see DressModule). Call after the level templates are registered (after
// `content::CreateLevelBuilder`) and before the first map is laid.
void DressLevelTemplates();

}  // namespace content::crowd
