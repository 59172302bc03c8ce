// The colour palettes of the themes and the themes' wiring to the shared materials.
#include <memory>
#include <string>

#include "content/scenery/SceneryContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "runner/AlliesController.h"
#include "runner/ThemesController.h"

namespace content::scenery {

namespace {

// Maps 0–255 channels to 0–1 with full opacity: Rgb(52, 120, 246) gives about (0.204, 0.471,
// 0.965, 1). Values outside the range are not clamped.
[[nodiscard]] constexpr glm::vec4 Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// A palette entry as a material of its own (not shared: nothing renders with it).
[[nodiscard]] std::shared_ptr<engine::Material> PaletteMaterial(std::string_view palette,
                                                                std::string_view name,
                                                                const glm::vec4& color) {
    // The palette prefix keeps entries of different palettes apart by name: "Sand" becomes
    // "Path_Sand" for the path and "Fence_Sand" for the fence.
    auto material = std::make_shared<engine::Material>(std::string(palette) + "_" + std::string(name));
    material->color = color;
    return material;
}

// Keeps the palette's order, so an index into the returned list is also an index into `colors`. An
// empty palette gives an empty list.
[[nodiscard]] std::vector<std::shared_ptr<engine::Material>> PaletteMaterials(
    std::string_view palette, const std::vector<PaletteColor>& colors) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const PaletteColor& entry : colors)
        materials.push_back(PaletteMaterial(palette, entry.name, entry.color));
    return materials;
}

// Returns the library's material itself, not a copy. A colour written to it shows on everything
// that renders with that name, unlike the stand-alone materials made by PaletteMaterial.
[[nodiscard]] std::shared_ptr<engine::Material> Shared(std::string_view name) {
    return engine::MaterialLibrary::Shared(name);
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// order matters, because AddThemes turns positions here into positions in `allyMaterials`.
const std::vector<PaletteColor>& AllyPalette() {
    static const std::vector<PaletteColor> palette = {
        {"Blue", Rgb(52, 120, 246)},   {"Red", Rgb(232, 65, 60)},     {"Green", Rgb(64, 190, 92)},
        {"Yellow", Rgb(246, 196, 48)}, {"Purple", Rgb(150, 82, 220)}, {"Orange", Rgb(246, 130, 40)}};
    return palette;
}

// Each entry carries two colours, first the path and then a darker one for its fence, so a pair
// that belongs together can't be split by editing one list.
const std::vector<PathColor>& PathPalette() {
    static const std::vector<PathColor> palette = {{"Sand", Rgb(236, 206, 150), Rgb(176, 128, 80)},
                                                   {"Stone", Rgb(176, 180, 188), Rgb(112, 116, 124)},
                                                   {"Clay", Rgb(214, 132, 96), Rgb(150, 80, 56)},
                                                   {"Ice", Rgb(196, 228, 246), Rgb(120, 170, 210)},
                                                   {"Moss", Rgb(150, 186, 110), Rgb(92, 122, 64)}};
    return palette;
}

const std::vector<PaletteColor>& ObstaclePalette() {
    static const std::vector<PaletteColor> palette = {{"Crimson", Rgb(206, 40, 60)},
                                                      {"Steel", Rgb(90, 100, 118)},
                                                      {"Amber", Rgb(240, 150, 20)},
                                                      {"Violet", Rgb(128, 60, 190)}};
    return palette;
}

// Here only the colours reach the themes controller; the names serve as labels for the reader of
// this table.
const std::vector<PaletteColor>& LandscapePalette() {
    static const std::vector<PaletteColor> palette = {{"Spring", Rgb(126, 200, 110)},
                                                      {"Autumn", Rgb(222, 160, 90)},
                                                      {"Winter", Rgb(220, 232, 242)},
                                                      {"Desert", Rgb(238, 200, 130)},
                                                      {"Dusk", Rgb(150, 130, 190)}};
    return palette;
}

// Adds the controller to `gameState` and fills it in three ways: shared materials that the scene
// renders with go into the `base...` fields, palette entries into the lists of alternatives, and
// the scene objects are passed through. `mainCam` and `obstacleDestructionFX` are stored
// unchecked, so a null stays null in the controller.
ThemesController* AddThemes(engine::GameObject& gameState, AlliesController* crowd, engine::Camera* mainCam,
                            engine::GameObject* obstacleDestructionFX) {
    // Opened before the component is added and held to the end, so the whole wiring below happens
    // inside the scope.
    engine::Scene::ConstructionScope scope(gameState.scene());
    auto* themes = gameState.AddComponent<ThemesController>();
    // Without a crowd there is no base ally material, while the list of ally alternatives is
    // filled regardless.
    themes->baseAllyMaterial = crowd ? crowd->allyMaterial : nullptr;
    themes->allyMaterials = PaletteMaterials("Ally", AllyPalette());
    for (std::string_view name : kAllyBloodFXMaterials)
        themes->allyBloodFXMaterials.push_back(Shared(name));
    for (std::string_view name : kAllyDeathFXMaterials)
        themes->allyDeathFXMaterials.push_back(Shared(name));
    themes->obstacleDestructionFX = obstacleDestructionFX;
    // These are the names the scenery tiles use for their parts, so recolouring these three
    // materials recolours the ground, platforms and props of the tiles already placed.
    themes->baseMainEnvironmentMaterial = Shared(kMainEnvironmentMaterial);
    themes->baseSubEnvironmentMaterial = Shared(kSubEnvironmentMaterial);
    themes->basePlatformEnvironmentMaterial = Shared(kPlatformEnvironmentMaterial);
    themes->baseRunningPathMaterial = Shared(kRunningPathMaterial);
    themes->baseRunningPath_ModuleStart_Material = Shared(kRunningPathModuleStartMaterial);
    themes->baseRunningPathTurningMaterial = Shared(kRunningPathTurningMaterial);
    // Both lists grow in the same loop, which keeps them parallel: index 1 is "Path_Stone" in one
    // and "Fence_Stone" in the other. Adding to just one of them would pair paths with the wrong
    // fences.
    for (const PathColor& entry : PathPalette()) {
        themes->runningPathMaterials.push_back(PaletteMaterial("Path", entry.name, entry.path));
        themes->fenceMaterials.push_back(PaletteMaterial("Fence", entry.name, entry.fence));
    }
    themes->baseFenceMaterial = Shared(kFenceMaterial);
    themes->mainCam = mainCam;
    themes->baseObstacleMaterial = Shared(kObstacleMaterial);
    themes->obstacleMaterials = PaletteMaterials("Obstacle", ObstaclePalette());
    themes->baseSpikePitMaterial = Shared(kSpikePitMaterial);
    // The landscape is themed by plain colours, so no materials are created for it.
    for (const PaletteColor& entry : LandscapePalette())
        themes->landscapeColors.push_back(entry.color);
    return themes;
}

}  // namespace content::scenery
