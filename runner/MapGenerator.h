#pragma once

#include <initializer_list>
#include <vector>

#include "runner/LevelController.h"

namespace engine {
class RandomSource;
}

// Generates the map of a level from the builder's module prototypes: the end module by difficulty,
// the modules before it, an optional speed module and turn pairs, fillers and the lengthening to a
// minimum length. Every draw comes from the one injected generator. Reads and writes the saved
// counters Count4Hard3, Count4Hard4 and CountForHasTurnRun. Main thread only.
class MapGenerator final {
public:
    // Works on `builder`'s lists and `listCurr`; both references must outlive the generator.
    MapGenerator(LevelController& builder, engine::RandomSource& random) : builder(builder), random(random) {}
    MapGenerator(const MapGenerator&) = delete;
    MapGenerator& operator=(const MapGenerator&) = delete;

    // Generated first-play map (the caller has found no remote map); castle and saving are the caller's.
    void GenerateStartMap(int level);
    // Generated retry map; castle and saving are the caller's.
    void GenerateSecondMap(int level);
    // See LevelController::genItemMapEnd4StartLevel.
    [[nodiscard]] ItemMapModel* genItemMapEnd4StartLevel(bool isGenStart, int level);
    // 4 below level 40; [4, 6) for 40 to 59; 5 for 60 to 79; [5, 8) from 80 on.
    [[nodiscard]] int GetNumitemMap(int level);
    // Builds `listCurr` of `numitemmap` modules ending in `itemend`.
    void GenListMapCurr(int level, int numitemmap, ItemMapModel& itemend, bool hasSpeed);

    // Minimum map length in start boxes at `level`.
    [[nodiscard]] static int MinimumLength(int level);

private:
    struct PlannedTurn {
        int entry;  // index in mapItemTurn
        int slot;
    };

    // The saved hard-3 (or hard-4) chance: taken at once above 3 misses, else one more miss counted
    // and a percent draw below `perCount` × misses; a taken chance resets the counter.
    [[nodiscard]] bool TakeHardChance(bool hard4);
    // A uniformly drawn entry of the lists taken as one list; null when they are all empty.
    [[nodiscard]] ItemMapModel* RandomEntry(std::initializer_list<const LevelController::ModuleList*> lists);
    // Any end module, for a configuration whose chosen end list had none (logged).
    [[nodiscard]] ItemMapModel* AnyEndModule();
    [[nodiscard]] ItemMapModel* EndOrFallback(ItemMapModel* end);
    void FinishList(int level, ItemMapModel* end, bool hasSpeed);
    [[nodiscard]] std::vector<int> BuildPool(int level, const ItemMapModel& itemend) const;
    [[nodiscard]] ItemMapModel* PoolModule(int index) const;
    [[nodiscard]] ItemMapModel* DrawFromPool(std::vector<int>& pool);
    [[nodiscard]] std::vector<PlannedTurn> PlanTurns(int level, int count);

    LevelController& builder;
    engine::RandomSource& random;
};
