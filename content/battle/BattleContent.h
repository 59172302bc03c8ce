#pragma once

#include <string_view>

class EndgameController;
class PoolEnemy;

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

// The castle battle's content: the castle trooper and boss templates with their hit boxes, the boss
// bar, the castle dressing (detectors, anchors, spawners, gate, effects, boss template), and the
// scene's enemy pool and end-of-level dispatcher. Main thread.
namespace content::battle {

// Layer of the castle fighters' hit boxes: reached only by the allies' bullets.
inline constexpr int kEnemyHitBoxLayer = 15;
inline constexpr std::string_view kEnemyHitBoxLayerName = "Enemy Hit Box";

// Resource paths of the templates.
inline constexpr std::string_view kTrooperPath = "Characters/EndgameEnemy";
inline constexpr std::string_view kBossPath = "Characters/CastleBoss";
inline constexpr std::string_view kBossBarPath = "UI/BossHealthBar";

// Names of the castle's parts that the dressing looks for or adds.
inline constexpr std::string_view kPreBattleDetector = "EndgameDetector_PreBattle";
inline constexpr std::string_view kBattleDetector = "EndgameDetector_Battle";
inline constexpr std::string_view kAlliesAnchor = "DeployingAlliesAnchor";
inline constexpr std::string_view kEnemiesAnchor = "DeployingEnemiesAnchor";
inline constexpr std::string_view kLeftSpawner = "LeftSpawner";
inline constexpr std::string_view kRightSpawner = "RightSpawner";
inline constexpr std::string_view kGate = "Gate";
inline constexpr std::string_view kKeep = "Keep";

// Names the hit-box layer and lets only the allies' bullets reach it. Safe to call again.
void ConfigureBattleLayers();

// Registers the trooper, boss and boss-bar templates (and the fighter and effect templates they
// use). Safe to call again.
void RegisterBattleTemplates();

// Completes a castle template `root` that carries a BattleController: the two detectors get their
// box triggers and EndgameDetector (the nearer one is the first), the battle's anchors, spawners,
// gate, gate path, effects and boss template are wired, adding what is missing. A root that is
// already dressed, or has no BattleController (logged), is left alone.
void DressCastle(engine::Scene& scene, engine::GameObject& root);

// Registers again every castle template of the level catalogue so that its copies come dressed (see
// DressCastle). Call after the level templates are registered and before the first map is laid.
void DressCastleTemplates();

// Creates the scene's enemy pool "PoolEnemy" under `parent`, lending the trooper template; it fills
// when first active. Layers and templates are set up first.
PoolEnemy* CreateEnemyPool(engine::Scene& scene, engine::Transform* parent = nullptr);

// Creates the scene's end-of-level dispatcher "EndgameController" under `parent`.
EndgameController* CreateEndgameController(engine::Scene& scene, engine::Transform* parent = nullptr);

}  // namespace content::battle
