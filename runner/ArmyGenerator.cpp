/*
 * Builds the opposing army for a level and ally stats to match it. Each level gets either a troop
 * of equal fighters or a single boss, and the ally stats are then derived from the totals of that
 * army, so the enemies must exist first. Strength comes from the level and the saved enemy levels
 * passed in; chance affects only the troop size and the share derived from it. Sums that could
 * overflow use saturating arithmetic.
 */
#include "runner/ArmyGenerator.h"

#include <algorithm>

#include "battle/BaseEnemyObj.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A troop larger than this is capped to a drawn size in [kCappedTroopMin, kCappedTroopMax) whose
// records carry the surplus as extra strength: the battle stays readable on screen.
constexpr int kTroopCapThreshold = 41;
constexpr int kCappedTroopMin = 35;
constexpr int kCappedTroopMax = 42;
// Ally stats are spread over at most this many soldiers.
constexpr int kAllyShareLimit = 35;

std::unique_ptr<BaseEnemyObj> MakeRecord(int typeEnemy, float blood, float power, float armor) {
    auto record = std::make_unique<BaseEnemyObj>();
    record->typeEnemy = typeEnemy;
    record->blood = blood;
    record->power = power;
    record->armor = armor;
    record->originBlood = blood;
    return record;
}

// The troop size after the chance reduction to two thirds (30 in 100 from level 25, 20 in 100 from 15).
int ReduceTroop(int level, int count, engine::RandomSource& random) {
    // The division drops the fraction: a troop of 40 becomes 26.
    if (level >= 25) {
        if (random.Range(0, 100) <= 29) return 2 * count / 3;
    } else if (level >= 15) {
        if (random.Range(0, 100) <= 19) return 2 * count / 3;
    }
    return count;
}

void MakeTroop(int level, const ArmyGenerator::Inputs& in, engine::RandomSource& random,
               ArmyGenerator::Result& result) {
    // Integer division makes this rise by 2 every ten levels: level 27 gives 14.
    const int base = 10 + 2 * (level / 10);
    int count = SaturatingAdd(level, 5);
    int extra = 0;
    if (count >= kTroopCapThreshold) {
        const int capped = random.Range(kCappedTroopMin, kCappedTroopMax);
        // Cannot be negative: the count is at least 41 here and the largest drawn size is 41.
        extra = count - capped;
        count = capped;
    }
    count = ReduceTroop(level, count, random);
    // Uses the size after the chance reduction. At level 50 the count is 55; a draw of 40 leaves
    // 15 extra, and a reduction to 26 gives a share of 1 + 15/26, about 1.58. The fighters removed
    // by the reduction are not added to the extra. The test on `count` avoids a division by zero.
    const float share = count > 0 ? 1.0f + static_cast<float>(extra) / static_cast<float>(count) : 1.0f;
    // Blood grows with the enemy armor level, not the power level. Armor below is not scaled by
    // the share.
    const float blood = static_cast<float>(SaturatingAdd(in.enemyLvArmor, base)) * share;
    const float power = static_cast<float>(SaturatingAdd(in.enemyLvPower, base)) * share;
    const float armor = static_cast<float>(SaturatingAdd(in.enemyLvArmor, level / 10));
    for (int i = 0; i < count; ++i)
        result.army.push_back(MakeRecord(0, blood, power, armor));
    engine::Log::Debug(
        engine::Format("checkplay: gen enemy lvp={0} lva={1} num={2} blood={3} power={4} armor={5}",
                       in.enemyLvPower, in.enemyLvArmor, count, blood, power, armor));
}

void MakeBoss(int level, const ArmyGenerator::Inputs& in, ArmyGenerator::Result& result) {
    const int base = 10 + 2 * (level / 10);
    // The boss carries the strength of a whole troop of level + 5. At level 30 with enemy armor
    // level 10, blood is (10 + 16) * 35 = 910 and armor is (10 + 3) * 1.5 = 19.5.
    const float size = static_cast<float>(SaturatingAdd(level, 5));
    const float blood = static_cast<float>(SaturatingAdd(in.enemyLvArmor, base)) * size;
    float power = static_cast<float>(SaturatingAdd(in.enemyLvPower, base)) * size;
    if (in.typeBattleFight != 1) power *= 0.8f;
    const float armor = static_cast<float>(SaturatingAdd(in.enemyLvArmor, level / 10)) * 1.5f;
    result.army.push_back(MakeRecord(1, blood, power, armor));
    engine::Log::Debug(engine::Format("checkplay: gen boss b={0} p={1} a={2}", blood, power, armor));
}

void MakeAllies(int level, const ArmyGenerator::Inputs& in, ArmyGenerator::Result& result) {
    FighterStats& ally = result.allies;
    const int base = 10 + 2 * (level / 10);
    // Early levels, and an empty army, get flat stats that ignore the enemies: level 12 gives
    // blood 12, power 12 and armor 2. The empty case must leave here because the code below reads
    // the first record.
    if (level <= 15 || result.army.empty()) {
        ally = {static_cast<float>(base), static_cast<float>(base), static_cast<float>(level / 10 + 1)};
        return;
    }
    float sumBlood = 0.0f;
    float sumPower = 0.0f;
    for (const auto& record : result.army) {
        sumBlood += record->blood;
        sumPower += record->power;
    }
    const float required = static_cast<float>(SaturatingMul(10, ArmyGenerator::getRequireLvPlayer(level)));
    const float cap = level >= 25 ? 1.65f : 1.4f;
    const bool boss = level % 3 == 0;
    // A boss army holds one record, so its size would give a single share; the troop size behind
    // the boss's strength is used instead. At level 60 that is 65, limited to 35.
    const int shareCount =
        std::min(boss ? SaturatingAdd(level, 5) : static_cast<int>(result.army.size()), kAllyShareLimit);
    const float m = static_cast<float>(shareCount);
    ally.blood = (sumBlood - required + 5.0f) / m;
    ally.power = (sumPower - required) / m;
    if (boss && in.typeBattleFight != 1) ally.power *= 1.25f;
    ally.armor =
        boss ? static_cast<float>(SaturatingAdd(in.enemyLvArmor, level / 10)) : result.army.front()->armor;
    if (in.isUpInfoAlly != 1) return;
    // The strongest single enemy share the allies must be able to face.
    const float enemyPower = boss ? sumPower / m : result.army.front()->power;
    const float enemyBlood = boss ? sumBlood / m : result.army.front()->blood;
    // Raises ally power just enough to bring the ratio down to the cap. At level 25 or above,
    // enemy power 330 against ally power 150 is 2.2, so ally power becomes 330 / 1.65 = 200. Blood
    // follows the same rule.
    if (enemyPower / ally.power > cap) ally.power = enemyPower / cap;
    if (enemyBlood / ally.blood > cap) ally.blood = enemyBlood / cap;
}

}  // namespace

ArmyGenerator::Inputs ArmyGenerator::Inputs::FromSave() {
    return {PlayerPrefsUtil::enemyLvPower.Get(), PlayerPrefsUtil::enemyLvArmor.Get(),
            PlayerPrefsUtil::TypeBattleFight.Get(), PlayerPrefsUtil::IsUpInfoAlly.Get()};
}

// The pieces join without a drop: levels 30 and 31 both give 24, 50 gives 33, 51 gives 34, 80
// gives 42 and 81 gives 43. Fractions are cut off in each piece.
int ArmyGenerator::getRequireLvPlayer(int level) {
    if (level <= 30) return static_cast<int>(level / 1.25);
    if (level <= 50) return (9 * level - 279) / 19 + 24;
    if (level <= 80) return (8 * level - 408) / 29 + 34;
    return (level - 80) / 4 + 43;
}

ArmyGenerator::Result ArmyGenerator::Generate(int level, const Inputs& inputs, engine::RandomSource& random) {
    Result result;
    // Every third level is a boss level; MakeAllies repeats this test, so the two must change
    // together.
    if (level % 3 != 0) {
        MakeTroop(level, inputs, random, result);
    } else {
        MakeBoss(level, inputs, result);
    }
    MakeAllies(level, inputs, result);
    engine::Log::Debug(engine::Format("checkplay: gen ally b={0} p={1} a={2}", result.allies.blood,
                                      result.allies.power, result.allies.armor));
    return result;
}
