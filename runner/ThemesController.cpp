/*
 * Picks palette entries at random and writes their colours into shared materials, so whatever
 * renders with those materials changes at once, without being visited. Each group makes its own
 * draw; the path and landscape draws also pass through ApplyRepeatRule, which keeps its state in
 * the last and duplicated fields. Unset materials and objects are passed over by the helpers, so
 * the reset methods need few checks of their own.
 */
#include "runner/ThemesController.h"

#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/RenderSettings.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

// Changes the material behind the pointer, not the pointer, so the other holders of the same
// material see the new colour.
void Recolor(const std::shared_ptr<engine::Material>& material, const glm::vec4& color) {
    if (material) material->color = color;
}

// An unset palette entry counts as opaque white, so a draw that lands on it still gives a usable
// colour.
[[nodiscard]] glm::vec4 ColorOf(const std::shared_ptr<engine::Material>& material) {
    return material ? material->color : glm::vec4(1.0f);
}

void RecolorParticles(engine::GameObject* object, const glm::vec4& color) {
    if (!object) return;
    if (auto* particles = object->GetComponent<engine::ParticleSystem>()) particles->main.startColor = color;
}

}  // namespace

void ThemesController::Start() {
    ResetColorPalette();
}

// Example with four entries, last = -1 and duplicated = 0: a draw of 2 stands and sets last to 2;
// a second 2 stands and raises duplicated to 1; a third 2 is redrawn until it differs, say to 0,
// which becomes last with duplicated back at 0.
int ThemesController::ApplyRepeatRule(int index, int count, int& last, int& duplicated) {
    if (index != last) {
        last = index;
        duplicated = 0;
        return index;
    }
    if (duplicated <= 0) {
        ++duplicated;
        return index;
    }
    // With one entry a third equal pick cannot be avoided: it stands and the counter stays.
    if (count < 2) return index;
    // Ends only because at least two entries exist here, so some index other than last can come
    // up.
    while (index == last)
        index = engine::Random::Range(0, count);
    last = index;
    duplicated = 0;
    return index;
}

// The groups draw from the same random source in turn, so reordering these calls changes which
// colours a given random sequence produces.
void ThemesController::ResetColorPalette() {
    ResetAllyColor();
    ResetPathColor();
    ResetObstacleColor();
    ResetLandscapeColor();
}

void ThemesController::ResetAllyColor() {
    if (allyMaterials.empty()) return;
    const int count = static_cast<int>(allyMaterials.size());
    // One draw serves the crowd and its blood and death effects, which keeps them in the same
    // colour. No repeat rule applies, so the same pick can come up any number of times.
    const glm::vec4 color = ColorOf(allyMaterials[engine::Random::Range(0, count)]);
    Recolor(baseAllyMaterial, color);
    for (const auto& material : allyBloodFXMaterials)
        Recolor(material, color);
    for (const auto& material : allyDeathFXMaterials)
        Recolor(material, color);
}

void ThemesController::ResetPathColor() {
    if (runningPathMaterials.empty()) return;
    const int count = static_cast<int>(runningPathMaterials.size());
    const int f =
        ApplyRepeatRule(engine::Random::Range(0, count), count, lastTerrainMat, terrainDuplicatedTimes);
    const glm::vec4 color = ColorOf(runningPathMaterials[f]);
    Recolor(baseRunningPathMaterial, color);
    Recolor(baseRunningPath_ModuleStart_Material, color);
    Recolor(baseRunningPathTurningMaterial, color);
    Recolor(baseSpikePitMaterial, color);
    // The fence uses the path's index instead of a draw of its own, so the two palettes must stay
    // in step. With five path colours and three fence colours, picks 3 and 4 leave the fence with
    // its previous colour.
    if (f < static_cast<int>(fenceMaterials.size())) {
        Recolor(baseFenceMaterial, ColorOf(fenceMaterials[f]));
    } else {
        engine::Log::Debug(
            engine::Format("ThemesController: path colour {0} has no fence colour; fence left as it is", f));
    }
}

void ThemesController::ResetObstacleColor() {
    if (obstacleMaterials.empty()) return;
    const int count = static_cast<int>(obstacleMaterials.size());
    const glm::vec4 color = ColorOf(obstacleMaterials[engine::Random::Range(0, count)]);
    Recolor(baseObstacleMaterial, color);
    engine::GameObject* effect = obstacleDestructionFX.Get();
    if (!effect) return;
    RecolorParticles(effect, color);
    // The child has its own particle system, which colouring the parent's does not reach; an
    // effect without that child is left at the parent's colour.
    if (engine::Transform* child = effect->transform().GetChild(kDestructionFXChild))
        RecolorParticles(&child->gameObject(), color);
}

void ThemesController::ResetLandscapeColor() {
    if (landscapeColors.empty()) return;
    const int count = static_cast<int>(landscapeColors.size());
    const int l = ApplyRepeatRule(engine::Random::Range(0, count), count, lastLandscapeColor,
                                  landscapeColorDuplicatedTimes);
    // The environment materials, the fog and the camera background take the same entry, so the
    // scenery and the distance behind it match.
    const glm::vec4& color = landscapeColors[l];
    Recolor(baseMainEnvironmentMaterial, color);
    Recolor(baseSubEnvironmentMaterial, color);
    Recolor(basePlatformEnvironmentMaterial, color);
    engine::RenderSettings::fogColor = color;
    if (engine::Camera* camera = mainCam.Get()) camera->backgroundColor = color;
}
