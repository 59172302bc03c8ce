#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "runner/LevelController.h"

// Lays the builder's `listCurr` end to end as children of the builder's object: start boxes, every
// module at the pose the previous module's geometry gives (turns change the running direction),
// the pickups, and the castle (with its boss) or the final-bonus chest at the end. Gathers the
// straight segments for the scenery and the map's length. One object per laying; main thread only.
class MapLayer final {
public:
    explicit MapLayer(LevelController& builder) : builder(builder) {}
    MapLayer(const MapLayer&) = delete;
    MapLayer& operator=(const MapLayer&) = delete;

    // Replaces the previous map (child 0 of the builder aside) with `listCurr`. Draws from the
    // engine's generator (sword plan, pickups). An empty `listCurr` only clears.
    void Lay();

    // The signed angle in degrees from forward (0, 0, 1) to `direction` about up, in (-180, 180].
    [[nodiscard]] static float YawOf(const glm::vec3& direction);

private:
    void Clear();
    void LayStartBoxes(const ItemMapModel& first);
    void PlanSword();
    void LayModule(std::size_t index);
    [[nodiscard]] glm::vec3 GeneratedStep(std::size_t index);
    [[nodiscard]] glm::vec3 FixedMapStep(const ItemMapModel& map);
    [[nodiscard]] glm::vec3 BonusStep(const ItemMapModel& module);
    void PlaceCopy(ItemMapModel& module, bool generated);
    void PlacePickups(std::size_t index, const ItemMapModel& module);
    void PlaceSwordOnFixedLevel();
    void Place(const engine::Template& pickup, const engine::GameObject& anchor);
    void FinishBonusMap();
    void PlaceCastle();
    void AddSegment(const glm::vec3& centre, float length);
    void SetDirection(const glm::vec3& direction);
    void ShowScenery(bool goldCollectingMap, float bonusMapLength);
    void SetPermanentPartActive(bool active);
    [[nodiscard]] bool IsFixedLevel() const;
    [[nodiscard]] bool IsGeneratedMap() const;

    LevelController& builder;
    // The live entries of `listCurr`, valid during Lay.
    std::vector<ItemMapModel*> modules;
    int level = 1;
    int bonusState = -2;
    bool retry = false;
    glm::vec3 point{0.0f};
    bool swordPlanned = false;
    bool swordPlaced = false;
    int swordSlot = 0;
    bool keyPlaced = false;
    bool giftPlaced = false;
    bool bonusLevelLaid = false;
    bool hasFixedModules = false;
    std::vector<engine::Ref<ItemMapModel>> fixedModules;
    glm::vec3 fixedAnchorPoint{-1000.0f, -1000.0f, -1000.0f};
};
