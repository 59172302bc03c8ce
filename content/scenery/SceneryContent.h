#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class AlliesController;
class CameraController;
class DirectionalLightController;
class EnvironmentController;
class GameMaster;
class ThemesController;

namespace engine {
class Camera;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

// The runner level's dressing as content: the scenery tile templates, the shared materials that
// the themes recolour with their palettes, and the scene objects of the scenery, the colour themes,
// the light and the follow camera. Main thread.
namespace content::scenery {

// Resource paths of the scenery tile templates, in the pool's order.
inline constexpr std::array<std::string_view, 4> kTilePaths = {"Environment/Meadow", "Environment/Forest",
                                                               "Environment/Rocks", "Environment/Village"};

// Names of the shared materials (engine::MaterialLibrary) that the themes recolour. Scenery tiles
// render with the three environment ones; track and obstacle content renders with the others.
inline constexpr std::string_view kMainEnvironmentMaterial = "Environment_Main";
inline constexpr std::string_view kSubEnvironmentMaterial = "Environment_Sub";
inline constexpr std::string_view kPlatformEnvironmentMaterial = "Environment_Platform";
inline constexpr std::string_view kRunningPathMaterial = "RunningPath";
inline constexpr std::string_view kRunningPathModuleStartMaterial = "RunningPath_ModuleStart";
inline constexpr std::string_view kRunningPathTurningMaterial = "RunningPath_Turning";
inline constexpr std::string_view kFenceMaterial = "Fence";
inline constexpr std::string_view kObstacleMaterial = "Obstacle";
inline constexpr std::string_view kSpikePitMaterial = "SpikePit";
// The crowd's death bursts and blood splashes, tinted with the crowd's colour.
inline constexpr std::array<std::string_view, 2> kAllyDeathFXMaterials = {"DeathAllied1", "DeathAllied2"};
inline constexpr std::array<std::string_view, 1> kAllyBloodFXMaterials = {"BloodAllied"};

// One colour of a palette, RGBA in [0, 1].
struct PaletteColor {
    std::string_view name;
    glm::vec4 color;
};
// A path colour with the fence colour that goes with it.
struct PathColor {
    std::string_view name;
    glm::vec4 path;
    glm::vec4 fence;
};

// The palettes the themes draw from.
[[nodiscard]] const std::vector<PaletteColor>& AllyPalette();
[[nodiscard]] const std::vector<PathColor>& PathPalette();
[[nodiscard]] const std::vector<PaletteColor>& ObstaclePalette();
[[nodiscard]] const std::vector<PaletteColor>& LandscapePalette();

// Registers the scenery tile templates: each is 25 units long along its local +z, centred on its
// origin, and dresses the right-hand side of the path (its mirror image dresses the left). Safe to
// call again.
void RegisterSceneryTemplates();

// Creates the scenery under `parent`: "Environment" (EnvironmentController) with its tile pool
// "EnvironmentPooling" (every tile template, preloading when first active) and the seasonal
// decoration "HalloweenDecoration" switched by `HalloweenEnvironmentActivator`.
EnvironmentController* CreateScenery(engine::Scene& scene, engine::Transform* parent = nullptr);

// Adds the colour themes to the game-state object `gameState`: the shared materials above, the
// crowd's material when `crowd` is given, the palettes, the main camera `mainCam` (may be null)
// and the obstacles' destruction effect `obstacleDestructionFX` (may be null).
ThemesController* AddThemes(engine::GameObject& gameState, AlliesController* crowd, engine::Camera* mainCam,
                            engine::GameObject* obstacleDestructionFX = nullptr);

// Creates the scene's directional light "Directional Light" with its controller, wired to `master`.
DirectionalLightController* CreateSceneryLight(engine::Scene& scene, GameMaster& master,
                                               engine::Transform* parent = nullptr);

// Creates the follow camera: "CameraRig" (CameraController) with the follow target
// "CameraFollowTarget", the virtual camera "CM vcam" (world-space offsets) carrying the snow
// effect "Snow", and the real camera "Main Camera" (tagged "MainCamera", with its CameraBrain);
// wired to `master` and its crowd.
CameraController* CreateCameraRig(engine::Scene& scene, GameMaster& master,
                                  engine::Transform* parent = nullptr);

}  // namespace content::scenery
