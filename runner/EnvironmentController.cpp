/*
 * Lays pooled scenery tiles along a level: a straight strip for the gold map, or mirrored pairs
 * along each path segment plus one closing pair beyond the last point. DisplayElements is the
 * entry; it clears the old scenery, then picks the layout. Segment placement records its latest
 * point in finalGenPos, from which the closing pair is measured. One instance is reachable through
 * a static pointer between Awake and OnDestroy.
 */
#include "runner/EnvironmentController.h"

#include <cmath>

#include "core/GameMaster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "runner/AlliesMovement.h"
#include "runner/EnvironmentPooling.h"

namespace {

constexpr glm::vec3 kMirrored{-1.0f, 1.0f, 1.0f};
// The bonus map's second row of tiles faces the other way.
constexpr float kBonusBackYaw = 180.0f;

}  // namespace

void EnvironmentController::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void EnvironmentController::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here, and this test keeps it from clearing
    // the pointer to the live instance.
    if (Instance == this) Instance = nullptr;
}

std::vector<glm::vec3> EnvironmentController::SegmentPoints(const glm::vec3& centre,
                                                            const glm::vec3& direction, float length) {
    std::vector<glm::vec3> points;
    // DisplaySegments walks the same helper, so these are the points where it places tiles.
    ForEachSegmentPoint(centre, direction, length,
                        [&points](const glm::vec3& point) { points.push_back(point); });
    return points;
}

void EnvironmentController::DisplayElements(bool goldCollectingMap, float bonusMapLength,
                                            const std::vector<glm::vec3>& genPos,
                                            const std::vector<glm::vec3>& genDir,
                                            const std::vector<float>& genLength) {
    EnvironmentPooling* pool = EnvironmentPooling::Instance;
    if (!pool) {
        engine::Log::Debug("EnvironmentController: no tile pool; scenery not shown");
        return;
    }
    // Hiding comes before the early returns, so a bonus level or mismatched lists leave the scene
    // empty instead of showing the previous level's tiles.
    pool->HideAllElements();
    if (const GameMaster* master = GameMaster::Instance; master && master->isBonusLevel) return;
    if (goldCollectingMap) {
        DisplayBonusMap(*pool, bonusMapLength);
        return;
    }
    // The three lists are read with one index, so a shorter one would be read past its end.
    if (genPos.size() != genDir.size() || genPos.size() != genLength.size()) {
        engine::Log::Debug("ENVIRONMENT GEN ERROR: list sizes aren't equal");
        return;
    }
    DisplaySegments(*pool, genPos, genDir, genLength);
}

void EnvironmentController::DisplayBonusMap(EnvironmentPooling& pool, float bonusMapLength) {
    const float rows = bonusMapLength / kTileLength + 1.0f;
    // The float comparison gives a started tile a full row: a length of 2.5 tiles makes rows 3.5,
    // so c runs from 0 to 3 and four rows appear.
    for (int c = 0; static_cast<float>(c) < rows; ++c) {
        // Points are tile centres, so the first lies half a tile in and the strip begins at z 0.
        const glm::vec3 point{0.0f, kBonusTileHeight,
                              kTileLength * 0.5f + kTileLength * static_cast<float>(c)};
        DisplayTile(pool, point, 0.0f, glm::vec3(1.0f));
        DisplayTile(pool, point, kBonusBackYaw, glm::vec3(1.0f));
    }
}

void EnvironmentController::DisplaySegments(EnvironmentPooling& pool, const std::vector<glm::vec3>& genPos,
                                            const std::vector<glm::vec3>& genDir,
                                            const std::vector<float>& genLength) {
    for (size_t i = 0; i < genPos.size(); ++i) {
        const float yaw = AlliesMovement::YawOf(genDir[i]);
        // A segment too short for any tile still moves the closing point to its centre.
        finalGenPos = genPos[i];
        ForEachSegmentPoint(genPos[i], genDir[i], genLength[i], [&](const glm::vec3& point) {
            DisplayPair(pool, point, yaw);
            finalGenPos = point;
        });
    }
    // Without a segment there is no direction to close the map along: no closing pair.
    if (genDir.empty()) return;
    const glm::vec3& lastDirection = genDir.back();
    // The closing pair stands one tile length past the last point, continuing in the last
    // segment's direction.
    DisplayPair(pool, finalGenPos + kTileLength * lastDirection, AlliesMovement::YawOf(lastDirection));
}

void EnvironmentController::DisplayPair(EnvironmentPooling& pool, const glm::vec3& point, float yaw) {
    DisplayTile(pool, point, yaw, glm::vec3(1.0f));
    // The negative x scale flips the tile about its own centre, so what stands on one side of the
    // first copy appears on the other side here.
    DisplayTile(pool, point, yaw, kMirrored);
}

engine::GameObject* EnvironmentController::DisplayTile(EnvironmentPooling& pool, const glm::vec3& point,
                                                       float yaw, const glm::vec3& scale) {
    engine::GameObject* tile = pool.DisplayElement(point);
    if (!tile) return nullptr;
    // Tiles are reused, so rotation and scale are both written each time; otherwise a tile last
    // used as a mirrored copy could stay mirrored.
    tile->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    tile->transform().SetLocalScale(scale);
    return tile;
}
