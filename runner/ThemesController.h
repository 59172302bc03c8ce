#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"

// Gives every run a random colour theme by recolouring the shared materials that the scene's
// objects render with (crowd, path and fence, obstacles, landscape), the obstacles' destruction
// particles, the fog and the main camera's background. The path and landscape picks never repeat
// more than twice in a row. Sits on the game-state object. Draws from the engine's random. Main
// thread only.
class ThemesController final : public engine::Component {
public:
    // The child of `obstacleDestructionFX` whose particle system takes the obstacle colour too.
    static constexpr int kDestructionFXChild = 3;

    // ---- Configured: the shared materials (base…) and the palettes they are recoloured from. Any
    // of them may be unset or empty; what is missing is left as it is.
    std::shared_ptr<engine::Material> baseAllyMaterial;
    std::vector<std::shared_ptr<engine::Material>> allyMaterials;
    std::vector<std::shared_ptr<engine::Material>> allyBloodFXMaterials;
    std::vector<std::shared_ptr<engine::Material>> allyDeathFXMaterials;
    // Carries a particle system, and another on its child 3.
    engine::Ref<engine::GameObject> obstacleDestructionFX;
    std::shared_ptr<engine::Material> baseMainEnvironmentMaterial;
    std::shared_ptr<engine::Material> baseSubEnvironmentMaterial;
    std::shared_ptr<engine::Material> basePlatformEnvironmentMaterial;
    std::shared_ptr<engine::Material> baseRunningPathMaterial;
    std::shared_ptr<engine::Material> baseRunningPath_ModuleStart_Material;
    std::shared_ptr<engine::Material> baseRunningPathTurningMaterial;
    std::vector<std::shared_ptr<engine::Material>> runningPathMaterials;
    std::shared_ptr<engine::Material> baseFenceMaterial;
    // Indexed in step with `runningPathMaterials`.
    std::vector<std::shared_ptr<engine::Material>> fenceMaterials;
    engine::Ref<engine::Camera> mainCam;
    std::shared_ptr<engine::Material> baseObstacleMaterial;
    std::vector<std::shared_ptr<engine::Material>> obstacleMaterials;
    std::shared_ptr<engine::Material> baseSpikePitMaterial;
    // RGBA in [0, 1].
    std::vector<glm::vec4> landscapeColors;

    // ---- Repeat state of the path and landscape picks.
    int lastTerrainMat = -1;
    int terrainDuplicatedTimes = 0;
    int lastLandscapeColor = -1;
    int landscapeColorDuplicatedTimes = 0;

    // A new random theme: ally, path and fence, obstacles, then landscape (with fog and background),
    // in that order of draws. A palette that is empty is skipped without a draw.
    void ResetColorPalette();

    // The repeat rule on a fresh draw `index` from a palette of `count` entries: a second equal pick
    // in a row stands, a third is drawn again until it differs (skipped below two entries, where it
    // could never differ). Updates `last` and `duplicated`; returns the index to use.
    [[nodiscard]] static int ApplyRepeatRule(int index, int count, int& last, int& duplicated);

protected:
    void Start() override;

private:
    void ResetAllyColor();
    void ResetPathColor();
    void ResetObstacleColor();
    void ResetLandscapeColor();
};
