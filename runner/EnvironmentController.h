#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class EnvironmentPooling;

namespace engine {
class GameObject;
}

// Lines both sides of every straight stretch of the laid map with scenery tiles, or lines the
// straight bonus map, drawing the tiles from the scene's `EnvironmentPooling`. A tile is 25 units
// long and dresses one side of the path; its mirror image (scale (−1, 1, 1)) dresses the other.
// The scene keeps the first instance; a later copy destroys its own object. Main thread only.
class EnvironmentController final : public engine::Component {
public:
    // Length of one scenery tile along the path, world units.
    static constexpr float kTileLength = 25.0f;
    // Height of the bonus map's tiles.
    static constexpr float kBonusTileHeight = -0.1f;

    // The scene's scenery while it lives.
    static inline EnvironmentController* Instance = nullptr;

    // The last tile point placed ahead by the previous display (starts at the origin).
    glm::vec3 finalGenPos{0.0f};

    // Called by the map laying after each module: hides every shown tile, then (unless a
    // tap-to-spawn bonus level is played) shows the tiles of a bonus map `bonusMapLength` long when
    // `goldCollectingMap`, else a pair of tiles per 25 units of every straight segment (centres
    // `genPos`, running directions `genDir`, lengths `genLength`, equal in count) and a closing
    // pair after the last one. Lists of different lengths show nothing, with a debug line.
    void DisplayElements(bool goldCollectingMap, float bonusMapLength, const std::vector<glm::vec3>& genPos,
                         const std::vector<glm::vec3>& genDir, const std::vector<float>& genLength);

    // The points of the pairs that dress one segment, in the order they are placed (the centre
    // first when there is one, then behind before ahead, nearest first).
    [[nodiscard]] static std::vector<glm::vec3> SegmentPoints(const glm::vec3& centre,
                                                              const glm::vec3& direction, float length);
    // Calls `place(point)` for each of those points in that order, building no list.
    template <class Place>
    static void ForEachSegmentPoint(const glm::vec3& centre, const glm::vec3& direction, float length,
                                    Place&& place);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void DisplayBonusMap(EnvironmentPooling& pool, float bonusMapLength);
    void DisplaySegments(EnvironmentPooling& pool, const std::vector<glm::vec3>& genPos,
                         const std::vector<glm::vec3>& genDir, const std::vector<float>& genLength);
    // A tile at `point` turned to `yaw`, and its mirror image at the same place.
    static void DisplayPair(EnvironmentPooling& pool, const glm::vec3& point, float yaw);
    // One tile at `point` turned to `yaw`, scaled by `scale`.
    static engine::GameObject* DisplayTile(EnvironmentPooling& pool, const glm::vec3& point, float yaw,
                                           const glm::vec3& scale);
};

template <class Place>
void EnvironmentController::ForEachSegmentPoint(const glm::vec3& centre, const glm::vec3& direction,
                                                float length, Place&& place) {
    // A segment of no length (or a bad one) gets no tiles.
    if (!(length > 0.0f)) return;
    const float k = length / kTileLength;
    if (std::fmod(k, 2.0f) != 0.0f) {
        // An odd or fractional number of tiles: one pair on the centre, then whole steps out.
        place(centre);
        for (int j = 1; static_cast<float>(j) <= k / 2.0f; ++j) {
            place(centre - kTileLength * static_cast<float>(j) * direction);
            place(centre + kTileLength * static_cast<float>(j) * direction);
        }
        return;
    }
    for (int j = 0; static_cast<float>(j) < k / 2.0f; ++j) {
        const float distance = kTileLength * 0.5f + kTileLength * static_cast<float>(j);
        place(centre - distance * direction);
        place(centre + distance * direction);
    }
}
