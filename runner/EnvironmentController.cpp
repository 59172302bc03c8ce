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
    if (Instance == this) Instance = nullptr;
}

std::vector<glm::vec3> EnvironmentController::SegmentPoints(const glm::vec3& centre,
                                                            const glm::vec3& direction, float length) {
    std::vector<glm::vec3> points;
    // A segment of no length (or a bad one) gets no tiles.
    if (!(length > 0.0f)) return points;
    const float k = length / kTileLength;
    if (std::fmod(k, 2.0f) != 0.0f) {
        // An odd or fractional number of tiles: one pair on the centre, then whole steps out.
        points.push_back(centre);
        for (int j = 1; static_cast<float>(j) <= k / 2.0f; ++j) {
            points.push_back(centre - kTileLength * static_cast<float>(j) * direction);
            points.push_back(centre + kTileLength * static_cast<float>(j) * direction);
        }
        return points;
    }
    for (int j = 0; static_cast<float>(j) < k / 2.0f; ++j) {
        const float distance = kTileLength * 0.5f + kTileLength * static_cast<float>(j);
        points.push_back(centre - distance * direction);
        points.push_back(centre + distance * direction);
    }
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
    pool->HideAllElements();
    if (const GameMaster* master = GameMaster::Instance; master && master->isBonusLevel) return;
    if (goldCollectingMap) {
        DisplayBonusMap(*pool, bonusMapLength);
        return;
    }
    if (genPos.size() != genDir.size() || genPos.size() != genLength.size()) {
        engine::Log::Debug("ENVIRONMENT GEN ERROR: list sizes aren't equal");
        return;
    }
    DisplaySegments(*pool, genPos, genDir, genLength);
}

void EnvironmentController::DisplayBonusMap(EnvironmentPooling& pool, float bonusMapLength) {
    const float rows = bonusMapLength / kTileLength + 1.0f;
    for (int c = 0; static_cast<float>(c) < rows; ++c) {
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
        const std::vector<glm::vec3> points = SegmentPoints(genPos[i], genDir[i], genLength[i]);
        for (const glm::vec3& point : points)
            DisplayPair(pool, point, yaw);
        // A segment too short for any tile still moves the closing point to its centre.
        finalGenPos = points.empty() ? genPos[i] : points.back();
    }
    // Without a segment there is no direction to close the map along: no closing pair.
    if (genDir.empty()) return;
    const glm::vec3& lastDirection = genDir.back();
    DisplayPair(pool, finalGenPos + kTileLength * lastDirection, AlliesMovement::YawOf(lastDirection));
}

void EnvironmentController::DisplayPair(EnvironmentPooling& pool, const glm::vec3& point, float yaw) {
    DisplayTile(pool, point, yaw, glm::vec3(1.0f));
    DisplayTile(pool, point, yaw, kMirrored);
}

engine::GameObject* EnvironmentController::DisplayTile(EnvironmentPooling& pool, const glm::vec3& point,
                                                       float yaw, const glm::vec3& scale) {
    engine::GameObject* tile = pool.DisplayElement(point);
    if (!tile) return nullptr;
    tile->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    tile->transform().SetLocalScale(scale);
    return tile;
}
