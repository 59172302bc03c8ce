/*
 * Fills the builder's `listCurr` with a generated map in running order. An end module is chosen
 * first, by level and by chances that grow with each miss; the slots before it are then filled
 * from back to front out of a pool, with an optional speed module and turns. Modules are finally
 * added at the front until the map is long enough. Miss counters live in the player preferences,
 * so they carry over between maps and sessions. Upper bounds passed to `random.Range` are
 * exclusive.
 */
#include "runner/MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/PlayerPrefsUtil.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A map is lengthened at the front by at most this many modules.
constexpr int kMaxLengtheningModules = 10;
// Turn pairs: entries 0 and 1, entries 2 and 3 of the turn list.
constexpr int kTurnEntriesNeeded = 4;

}  // namespace

int MapGenerator::MinimumLength(int level) {
    if (level <= 10) return 22;
    if (level <= 20) return 24;
    if (level <= 30) return 28;
    if (level <= 40) return 34;
    return 40;
}

// Each miss raises the next chance. For hard 3 the first four tries succeed at 18, 36, 54 and 72
// percent, for hard 4 at 20, 40, 60 and 80; after four misses the fifth try succeeds without a
// draw. Success resets the counter. Levels 11 to 20 share the hard 3 counter, whether the call
// comes from here or from genItemMapEnd4StartLevel.
bool MapGenerator::TakeHardChance(bool hard4) {
    const auto& counter = hard4 ? PlayerPrefsUtil::Count4Hard4 : PlayerPrefsUtil::Count4Hard3;
    const int perCount = hard4 ? 20 : 18;
    int misses = counter.Get();
    bool taken = misses > 3;
    if (!taken) {
        misses += 1;
        counter.Set(misses);
        taken = random.Range(0, 100) < perCount * misses;
    }
    if (taken) counter.Set(0);
    engine::Log::Debug(
        engine::Format("checkplay: hard{0} chance taken={1} count={2}", hard4 ? 4 : 3, taken, counter.Get()));
    return taken;
}

// Treats the lists as one long list, so each entry is equally likely whatever list it is in. With
// lists of 3 and 2 entries, a draw of 4 skips the first list and takes index 1 of the second. Null
// when all lists are empty.
ItemMapModel* MapGenerator::RandomEntry(std::initializer_list<const LevelController::ModuleList*> lists) {
    int total = 0;
    for (const auto* list : lists)
        total += static_cast<int>(list->size());
    if (total == 0) return nullptr;
    int index = random.Range(0, total);
    for (const auto* list : lists) {
        if (index < static_cast<int>(list->size())) return (*list)[index].Get();
        index -= static_cast<int>(list->size());
    }
    return nullptr;
}

ItemMapModel* MapGenerator::AnyEndModule() {
    engine::Log::Debug("checkplay: no end module in the chosen list, any end module is taken");
    return RandomEntry(
        {&builder.listEndHard1, &builder.listEndHard2, &builder.listEndHard3, &builder.listEndHard4});
}

// Stays null only when AnyEndModule finds nothing either; FinishList handles that case.
ItemMapModel* MapGenerator::EndOrFallback(ItemMapModel* end) {
    return end ? end : AnyEndModule();
}

void MapGenerator::GenerateStartMap(int level) {
    builder.listCurr.clear();
    ItemMapModel* end = nullptr;
    if (level < 16) {
        end = EndOrFallback(genItemMapEnd4StartLevel(true, level));
        // On the first eight levels a jumping or speed ending is replaced by one new draw from the
        // easiest list, and the result of that draw is kept.
        if (level <= 8 && end && (end->type == Map_item_type::Jumping || end->type == Map_item_type::Speed)) {
            end = EndOrFallback(RandomEntry({&builder.listEndHard1}));
        }
    } else if (level <= 20) {
        end = TakeHardChance(false) ? RandomEntry({&builder.listEndHard3})
                                    : RandomEntry({&builder.listEndHard1, &builder.listEndHard2});
        end = EndOrFallback(end);
    } else {
        end = TakeHardChance(true)
                  ? RandomEntry({&builder.listEndHard4})
                  : RandomEntry({&builder.listEndHard1, &builder.listEndHard2, &builder.listEndHard3});
        end = EndOrFallback(end);
    }
    FinishList(level, end, level >= 9);
}

void MapGenerator::GenerateSecondMap(int level) {
    builder.listCurr.clear();
    ItemMapModel* end = nullptr;
    if (level < 16) {
        end = genItemMapEnd4StartLevel(false, level);
    } else if (level <= 30) {
        end = RandomEntry({&builder.listEndHard1});
    } else {
        end = RandomEntry({&builder.listEndHard2});
    }
    FinishList(level, EndOrFallback(end), level > 8);
}

void MapGenerator::FinishList(int level, ItemMapModel* end, bool hasSpeed) {
    // Both callers have already cleared `listCurr`, so without an end module the map stays empty.
    if (!end) {
        engine::Log::Debug(
            engine::Format("checkplay: level {0}: no end module is configured, no map", level));
        return;
    }
    GenListMapCurr(level, GetNumitemMap(level), *end, hasSpeed);
}

ItemMapModel* MapGenerator::genItemMapEnd4StartLevel(bool isGenStart, int level) {
    const LevelController::ModuleList* list = &builder.listEndHard1;
    if (isGenStart && level > 10) {
        if (TakeHardChance(false)) {
            list = &builder.listEndHard3;
        } else {
            const int size1 = static_cast<int>(builder.listEndHard1.size());
            // Picks a list, not yet a module, with a weight equal to its size: with 6 and 2
            // entries, draws 0 to 5 keep the first list and 6 or 7 select the second.
            const int index = random.Range(0, size1 + static_cast<int>(builder.listEndHard2.size()));
            if (index >= size1) list = &builder.listEndHard2;
        }
    }
    std::vector<ItemMapModel*> left;
    for (const auto& entry : *list)
        if (entry) left.push_back(entry.Get());
    while (!left.empty()) {
        const int index = random.Range(0, static_cast<int>(left.size()));
        ItemMapModel* drawn = left[index];
        // Each drawn module leaves the candidates even when it is refused, so the loop ends after
        // at most one pass and returns null if none qualifies.
        left.erase(left.begin() + index);
        if (!drawn->isUse4StartLevel) continue;
        if (isGenStart || level > 8 || drawn->type != Map_item_type::Speed) return drawn;
    }
    return nullptr;
}

// The count includes the end module and is at least 4, which the slot ranges in GenListMapCurr and
// PlanTurns rely on.
int MapGenerator::GetNumitemMap(int level) {
    if (level < 40) return 4;
    if (level < 60) return random.Range(4, 6);
    if (level < 80) return 5;
    return random.Range(5, 8);
}

// The pool holds indices into the jump list followed by the module list, which PoolModule turns
// back into modules. The end module is left out so that it does not also appear earlier in the
// map.
std::vector<int> MapGenerator::BuildPool(int level, const ItemMapModel& itemend) const {
    std::vector<int> pool;
    const int jumpCount = static_cast<int>(builder.mapItemJump.size());
    const int total = jumpCount + static_cast<int>(builder.mapItemModule.size());
    for (int i = 0; i < total; ++i) {
        const ItemMapModel* module = PoolModule(i);
        if (!module || module == &itemend || module->hardlevel > 3) continue;
        if (level <= 15 && !module->isUse4StartLevel) continue;
        pool.push_back(i);
    }
    return pool;
}

ItemMapModel* MapGenerator::PoolModule(int index) const {
    const int jumpCount = static_cast<int>(builder.mapItemJump.size());
    return index < jumpCount ? builder.mapItemJump[index].Get()
                             : builder.mapItemModule[index - jumpCount].Get();
}

ItemMapModel* MapGenerator::DrawFromPool(std::vector<int>& pool) {
    if (pool.empty()) return nullptr;
    const int index = random.Range(0, static_cast<int>(pool.size()));
    const int chosen = pool[index];
    // Removing the index keeps the same entry from being drawn twice for one map, including by the
    // lengthening step.
    pool.erase(pool.begin() + index);
    return PoolModule(chosen);
}

std::vector<MapGenerator::PlannedTurn> MapGenerator::PlanTurns(int level, int count) {
    std::vector<PlannedTurn> turns;
    if (level < 3) return turns;
    const int misses = PlayerPrefsUtil::CountForHasTurnRun.Get();
    const int draw = random.Range(0, 100);
    // With no misses the limit is 100 and a draw of 0 to 99 cannot exceed it, so no turn comes.
    // One miss lowers the limit to 67, two to 34, three to 1, and after four it is negative and a
    // turn is certain.
    if (draw <= 100 - 33 * misses) {
        PlayerPrefsUtil::CountForHasTurnRun.Set(misses + 1);
        engine::Log::Debug(engine::Format("checkplay: no turn, draw={0} count={1}", draw, misses + 1));
        return turns;
    }
    PlayerPrefsUtil::CountForHasTurnRun.Set(0);
    if (static_cast<int>(builder.mapItemTurn.size()) < kTurnEntriesNeeded) {
        engine::Log::Debug("checkplay: turns are due but fewer than 4 turn modules are configured");
        return turns;
    }
    const int turnCount = random.Range(1, 3);
    // Keeps turns off the end module's slot: 4 modules give min(3, 2) = 2, the slot just before
    // the end.
    const int last = std::min(5 * count / 6, count - 2);
    int slot = 0;
    if (turnCount == 1) {
        slot = random.Range(0, last + 1);
    } else {
        // The first of two turns stays in the front third to leave room for the second. With 4
        // modules it takes slot 0 or 1, and the second lands on slot 1 or 2.
        slot = count <= 2 ? 0 : random.Range(0, count / 3 + 1);
    }
    int partner = 1;
    for (int k = 0; k < turnCount; ++k) {
        if (k == 0) {
            // The first turn uses entry 0 or 2 and a second one its partner, 1 or 3, so two turns
            // in one map belong to the same pair.
            const int entry = random.Range(0, 2) == 0 ? 0 : 2;
            partner = entry + 1;
            turns.push_back({entry, slot});
        } else {
            turns.push_back({partner, slot});
        }
        int room = last - slot;
        if (room <= 1) room = 1;
        slot += random.Range(1, room + 1);
    }
    for (const PlannedTurn& turn : turns)
        engine::Log::Debug(engine::Format("checkplay: turn {0} at slot {1}", turn.entry, turn.slot));
    return turns;
}

void MapGenerator::GenListMapCurr(int level, int numitemmap, ItemMapModel& itemend, bool hasSpeed) {
    const int n = numitemmap;
    std::vector<int> pool = BuildPool(level, itemend);

    int speedSlot = -1;
    ItemMapModel* speedModule = nullptr;
    // A speed ending rules out a speed module earlier in the map.
    if (hasSpeed && !builder.mapItemSpeed.empty() && itemend.type != Map_item_type::Speed) {
        const int draw = random.Range(0, 100);
        const float base = PlayerPrefsUtil::IsSecondPlay.Get() == 1 ? 40.0f : 25.0f;
        // In 64 bits: a saved level near the int range must not overflow (the result is the same).
        const float degrees = static_cast<float>(std::int64_t{36} * level % 180);
        // The angle stays within 0 to 179 degrees, so the sine only adds to the base. Level 12
        // gives 432 % 180 = 72 degrees and about 25 + 23.8 = 48.8 percent; levels divisible by 5
        // get the bare base. Level 9 skips the chance and takes a speed module.
        const float chance = base + 25.0f * std::sin(degrees * std::numbers::pi_v<float> / 180.0f);
        if (level == 9 || chance > static_cast<float>(draw)) {
            speedModule =
                builder.mapItemSpeed[random.Range(0, static_cast<int>(builder.mapItemSpeed.size()))].Get();
            // The exclusive bound leaves out slot n - 2, so the speed module never stands in the
            // slot right before the end module.
            speedSlot = random.Range(0, n - 2);
        }
    }
    std::vector<PlannedTurn> turns = PlanTurns(level, n);

    LevelController::ModuleList& list = builder.listCurr;
    list.assign(1, LevelController::ModuleRef(&itemend));
    float total = itemend.length / builder.boxLength;
    // Slots run backwards because everything is inserted at the front; slot 0 is filled last and
    // ends up first.
    for (int p = n - 2; p >= 0; --p) {
        ItemMapModel* module = (p == speedSlot && speedModule) ? speedModule : DrawFromPool(pool);
        if (module) {
            const ItemMapModel* last = list.back().Get();
            if (p != 0 && last && last->isOverBegin && !module->isEmptyEnd && builder.prefabStart) {
                list.insert(list.begin(), builder.prefabStart);
            }
            list.insert(list.begin(), LevelController::ModuleRef(module));
            total += module->length / builder.boxLength;
        } else {
            engine::Log::Debug(
                engine::Format("checkplay: level {0}: the module pool is empty at slot {1}", level, p));
        }
        const auto turn =
            std::find_if(turns.begin(), turns.end(), [p](const PlannedTurn& t) { return t.slot == p; });
        if (turn != turns.end()) {
            // Inserted after the slot's module, so the player meets the turn just before it. Turns
            // do not count towards `total`.
            list.insert(list.begin(), builder.mapItemTurn[turn->entry]);
            turns.erase(turn);
        }
    }

    const int minimum = MinimumLength(level);
    // Stops at the minimum, after ten modules or when the pool runs dry. At level 5, a total of 18
    // boxes and a drawn module of 4 give 22, and the loop ends. These modules go before slot 0, so
    // planned turns move further along the track.
    for (int added = 0; total < static_cast<float>(minimum) && added < kMaxLengtheningModules; ++added) {
        ItemMapModel* module = DrawFromPool(pool);
        if (!module) {
            engine::Log::Debug(engine::Format("checkplay: level {0}: the module pool ran empty at length {1}",
                                              level, total));
            break;
        }
        list.insert(list.begin(), LevelController::ModuleRef(module));
        total += module->length / builder.boxLength;
    }
    engine::Log::Debug(engine::Format("checkplay: level {0}: {1} entries, length {2} boxes", level,
                                      static_cast<int>(list.size()), total));
}
