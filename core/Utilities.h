#pragma once

#include <string_view>

// The gameplay subsystems' shared names and numbers: tags and layers that contact handlers compare
// against, animation state names, track geometry, crowd speeds and obstacle timings. Fixed at
// compile time; distances in world units, speeds in world units per second, times in seconds.
struct Utilities final {
    Utilities() = delete;

    // ---- Tags, layers, save keys and object names; compared exactly (case and blanks matter).
    // Resource path of the boss animator.
    static constexpr std::string_view BOSS_ANIMATOR_PATH = "Animators/Boss";
    // Resource path of the hero animator.
    static constexpr std::string_view HERO_ANIMATOR_PATH = "Animators/Hero";
    // Save key of `PlayerPrefsUtil::HalloweenEventStatus`.
    static constexpr std::string_view HALLOWEEN_EVENT_STATUS = "Event Halloween";
    // Layer of neutral soldiers on the track.
    static constexpr std::string_view NEUTRAL_CHARACTER_LAYER = "Neutral Character";
    // Layer a gathered soldier moves to.
    static constexpr std::string_view ALLY_CHARACTER_LAYER = "Ally Character";
    // Tag of the game-state object.
    static constexpr std::string_view GAME_MASTER_TAG = "GameController";
    // Tag of the main camera.
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";
    // Tag of the crowd root.
    static constexpr std::string_view ALLIES_CROWD_TAG = "AlliesCrowd";
    // Tag of a neutral soldier.
    static constexpr std::string_view NEUTRAL_CHAR_TAG = "NeutralChar";
    // Tag of a soldier's standard contact collider (neutral or in the crowd), tested by track triggers,
    // detectors and obstacles.
    static constexpr std::string_view NEUTRAL_STANDARD_COLLIDER_TAG = "NeutralStandardCollider";
    // Tag of a deadly obstacle collider.
    static constexpr std::string_view OBSTACLE_STANDARD_COLLIDER_TAG = "Obstacle Standard Collider";
    // Tag of a breakable obstacle.
    static constexpr std::string_view FRAGILE_OBSTACLE_STANDARD_COLLIDER =
        "Fragile Obstacle Standard Collider";
    // Tag of a rescue area.
    static constexpr std::string_view RESCUING_AREA_COLLIDER_TAG = "Rescuing Area Collider";
    // Tag of an obstacle the crowd can destroy.
    static constexpr std::string_view DESTROYABLE_OBSTACLE_TAG = "Destroyable Obstacle";
    // Tag of the ground.
    static constexpr std::string_view TERRAIN_TAG = "Terrain";
    // Tag of the castle's first detector.
    static constexpr std::string_view ENDGAME_TRIGGER_COLLIDER_TAG = "Endgame Trigger Collider";
    // Tag of the castle's second detector.
    static constexpr std::string_view BATTLE_TRIGGER_COLLIDER_TAG = "Battle Trigger Collider";
    // Tag of a floor button on the track.
    static constexpr std::string_view TRIGGER_BUTTON_TAG = "TriggerButton";
    // Tag of a bullet.
    static constexpr std::string_view BULLET_TAG = "Bullet";
    // Child object name of a character's mesh.
    static constexpr std::string_view CHARACTER_MESH_NAME = "Mesh";
    // Child object name of a character's gun.
    static constexpr std::string_view GUN_NAME = "gun";
    // Child object name of a second gun.
    static constexpr std::string_view GUN1_NAME = "gun1";

    // ---- Animation: run speeds of the crowd's animation, and state or trigger names of the fighters'
    // animators. Run animation speed of the crowd at normal speed.
    static constexpr float ALLIES_NORMAL_RUNNING_ANIMATION_MULTIPLIER = 1.4f;
    // Run animation speed while boosted.
    static constexpr float ALLIES_BOOSTED_RUNNING_ANIMATION_MULTIPLIER = 2.0f;
    // Animator trigger of a pressed floor button.
    static constexpr std::string_view BUTTON_CLICKED_TRIGGER = "ButtonClicked";
    static constexpr std::string_view BUTTON_RELEASED_TRIGGER = "ButtonReleased";
    static constexpr std::string_view IDLE_ANIMATION_NAME = "Idle";
    static constexpr std::string_view RUN_ANIMATION_NAME = "Run";
    static constexpr std::string_view RUN_NEW_STYLE_ANIMATION_NAME = "Run_New_Style";
    static constexpr std::string_view RUN_AND_SHOOT_STRAIGHT_ANIMATION_NAME = "Run_And_Shoot_Straight";
    static constexpr std::string_view FLIP_ANIMATION_NAME = "Flip";
    static constexpr std::string_view DANCE_ANIMATION_NAME = "Dance";
    static constexpr std::string_view SHOW_OFF_ANIMATION_NAME = "ShowOff";
    static constexpr std::string_view SHOOT1_ANIMATION_NAME = "Shoot1";
    static constexpr std::string_view SHOOT2_ANIMATION_NAME = "Shoot2";

    // ---- Track geometry, in world units.
    static constexpr float RUNNING_PATH_WIDTH = 16.0f;
    static constexpr float RUNNING_PATH_LENGTH = 25.0f;
    static constexpr float PATH_FENCE_WIDTH = 1.0f;
    // Twice the standard radius.
    static constexpr float TURNING_PATH_PIVOTS_OFFSET = 16.63672f;
    static constexpr float TURNING_PATH_NEAR_PIVOT_OFFSET = 12.5f;
    static constexpr float TURNING_PATH_FAR_PIVOT_OFFSET = 33.63672f;
    static constexpr float TURNING_PATH_STANDARD_RADIUS = 8.31836f;
    static constexpr float NEUTRAL_ALLY_SIZE = 1.0f;
    static constexpr float LANDSCAPE_BACKGROUND_DISTANCE = 200.0f;

    // ---- Crowd motion (world units per second) and battle timing (seconds).
    // Forward speed of the crowd; also the progress bar, gun fights, the turning navigator, the final-bonus
    // and castle deployment.
    static constexpr float CROWD_STANDARD_MOVING_SPEED = 12.0f;
    // Forward speed while boosted.
    static constexpr float CROWD_BOOSTED_MOVING_SPEED = 35.2f;
    // Gravity of a crowd jump.
    static constexpr float JUMPTING_GRAVITY_MAGNITUDE = 85.37f;
    // Length of a boost.
    static constexpr float BOOSTING_DURATION = 4.2f;
    // Charging time of a gun fight.
    static constexpr float GUN_FIGHT_CHARGING_DURATION = 0.5f;
    // Aiming time of the end-of-level fights.
    static constexpr float ENDGAME_AIMING_TIME = 0.3f;

    // ---- Obstacle timings (seconds) and ranges (world units); the number after "OBS" is the obstacle
    // family.
    static constexpr float OBS1_MOVING_PANEL_HORIZONTAL_MOVEMENT_RANGE = 12.0f;
    static constexpr float OBS1_MOVING_PANEL_HORIZONTAL_MOVING_TIME = 3.0f;
    static constexpr float OBS1_MOVING_PANEL_HORIZONTAL_STALL_TIME = 0.3f;
    static constexpr float OBS1_MOVING_PANEL_VERTICAL_MOVEMENT_RANGE = 10.0f;
    static constexpr float OBS1_MOVING_PANEL_VERTICAL_STALL_TIME = 0.3f;
    static constexpr float OBS1_LONG_BOX_MOVEMENT_RANGE = 5.0f;
    static constexpr float OBS1_LONG_BOX_STALL_TIME = 0.5f;
    static constexpr float OBS2_MOBILE_SPHERE_JUMPING_HEIGHT = 12.0f;
    static constexpr float OBS2_MOBILE_SPHERE_JUMPING_TIME = 0.7f;
    static constexpr float OBS2_MOBILE_SPHERE_SHRINKING_Y_SCALE = 0.65f;
    static constexpr float OBS2_MOBILE_SPHERE_SHRINKING_X_SCALE = 1.15f;
    static constexpr float OBS3_IMMOBILE_SPHERE_SCALING_TIME = 1.5f;
    static constexpr float OBS4_SPRINGS_BOUNCING_TIME = 0.6f;
    static constexpr float OBS4_SPRINGS_SHRINKING_TIME = 1.25f;
    static constexpr float OBS4_SPRINGS_STALL_TIME = 0.1f;
    static constexpr float OBS5_SAW_MOVING_TIME = 2.5f;
    static constexpr float OBS5_SAW_STALL_TIME = 0.3f;
    static constexpr float OBS5_SAW_GO_AROUND_TIME = 5.0f;
    static constexpr float OBS5_SAW_MANUAL_MOVING_PHASE_TIME = 0.5f;
    static constexpr float OBS8_SLAMMING_TIME = 1.5f;
    static constexpr float OBS8_RAISING_TIME = 2.0f;
    static constexpr float OBS8_STALL_TIME = 0.5f;
    static constexpr float OBS9_AXE_SLIDE_TIME = 2.0f;
    static constexpr float OBS11_STABBING_TIME = 0.5f;
    static constexpr float OBS11_SHRINKING_TIME = 1.0f;
    static constexpr float OBS11_STALL_TIME = 1.0f;
    static constexpr float OBS12_STABBING_TIME = 0.6f;
    static constexpr float OBS12_SHRINKING_TIME = 1.0f;
    static constexpr float OBS12_STALL_TIME = 1.5f;
    static constexpr float OBS13_SPIKEPIT_MOVEMENT_RANGE = 7.5f;
    static constexpr float OBS13_SPIKEPIT_STALL_TIME = 0.5f;
    static constexpr float OBS15_SPIKEBARRIER_MOVING_TIME = 2.0f;
    static constexpr float OBS15_SPIKEBARRIER_STALL_TIME = 0.5f;
    static constexpr float OBS18_ROTATING_SCYTHE_SLIDE_TIME = 1.0f;
    static constexpr float OBS18_ROTATING_SCYTHE_STALL_TIME = 1.2f;
    static constexpr float OBS19_DUAL_ROTATING_PENDULUMS_MOVING_TIME = 1.2f;
};
