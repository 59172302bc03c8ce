#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AlliesController;
class BuildingSystem;
class AlliesMovement;
class CameraController;
class EndgameController;
class GameMaster;
class LevelController;
class PlayerStats;
class PoolEnemy;
class PopupManager;
class UIController;

namespace engine {
class Scene;
}

namespace content {

// Handles to the controllers of the game's one scene, for the code that drives it (the autoplay,
// tests). Every handle reads null once its object is gone.
struct GameScene {
    engine::Ref<GameMaster> master;
    engine::Ref<UIController> ui;
    engine::Ref<PlayerStats> stats;
    engine::Ref<LevelController> builder;
    engine::Ref<AlliesController> crowd;
    engine::Ref<AlliesMovement> movement;
    engine::Ref<CameraController> camera;
    engine::Ref<PopupManager> popups;
    // The castle troopers' pool and the end-of-level dispatcher that starts the castle battle.
    engine::Ref<PoolEnemy> enemyPool;
    engine::Ref<EndgameController> endgame;
    // The base screen's controller (its base, camera and panel).
    engine::Ref<BuildingSystem> base;
    // The root canvas that holds every panel.
    engine::Ref<engine::GameObject> canvas;
};

// Registers all content (layers, level, crowd, fighter, effect, castle battle and scenery templates)
// and creates the scene's objects with every controller and its configured references: game state
// and screens with the blood-splash limiter, save economy, sound, the level builder (its castles come
// dressed for the battle), the crowd, the follow camera, light and scenery, the bullet pools, the
// enemy pool, the end-of-level dispatcher, the base screen (its base, camera and panel), the SDK and
// ad objects and the UI panels with the phone fitting. Everything is created
// inside one construction scope, so no creation step of any controller runs before all references are
// set; the first level is built at the first frame. Call once on an empty scene, after the process
// services (preference store, resources, platform services) are installed. Main thread.
GameScene BuildGameScene(engine::Scene& scene);

}  // namespace content
