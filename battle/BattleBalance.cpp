/*
 * Estimates how long each side of the castle battle would last and adjusts the fighter records and
 * the tempo range from those estimates. The sums of blood, armor and power feed them; enemy 0
 * stands for its side, and ally 1, where there is one, usually stands for the crowd. Rebalance and
 * ScaleBossDisplay change hit points before the duel, Calibrate narrows the range that FrameTempo
 * later reads, and BossComeback raises a boss's power. Conditions written as a negated comparison
 * also turn NaN away.
 */
#include "battle/BattleBalance.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/BaseEnemyObj.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

std::string Num(float value) {
    return engine::FormatGeneral(value);
}

// Ally 1 when there are two or more allies, else ally 0 (the hero's stats are not representative).
const BaseEnemyObj* RepresentativeAlly(const BattleBalance::Records& allies) {
    if (allies.empty()) return nullptr;
    return allies.size() >= 2 ? allies[1] : allies[0];
}

// Boss display scale: hit points a boss of `level` should show, before the random factor.
float DisplayBase(int level) {
    // The division is between ints and drops the fraction: level 10 gives 500 / 3 = 166.
    return static_cast<float>((level * 50) / 3);
}

constexpr float kDisplayRangeHigh = 1.5f;
constexpr float kDisplayRangeLow = 0.8f;
constexpr float kDisplayFactorMin = 1.2f;
constexpr float kDisplayFactorMax = 1.5f;
// Armour caps: a side's armour never takes more than this share of the damage it receives.
constexpr float kCalibrationArmorCap = 0.3f;
constexpr float kComebackArmorCap = 0.6f;

}  // namespace

namespace {

void Add(BattleBalance::Totals& totals, const BaseEnemyObj& record) {
    totals.hp += record.blood;
    totals.armor += record.armor;
    totals.dps += record.power;
}

}  // namespace

BattleBalance::Totals BattleBalance::TotalsOf(const Records& side) {
    Totals totals;
    // The pointers are used without a null test, so a side has to be built from live records, as
    // BattleController::Live does.
    for (const BaseEnemyObj* record : side)
        Add(totals, *record);
    return totals;
}

BattleBalance::Totals BattleBalance::TotalsOfLive(const std::vector<engine::Ref<BaseEnemyObj>>& side) {
    Totals totals;
    for (const engine::Ref<BaseEnemyObj>& ref : side)
        if (const BaseEnemyObj* record = ref.Get()) Add(totals, *record);
    return totals;
}

void BattleBalance::LogSeparator() {
    engine::Log::Debug("checkplay:=====================================");
}

void BattleBalance::LogSides(const Records& allies, const Records& enemies, std::string_view tag,
                             std::string_view enemyHpLabel) {
    const std::string prefix = "checkplay: " + std::string(tag);
    const Totals a = TotalsOf(allies);
    const Totals e = TotalsOf(enemies);
    engine::Log::Debug(prefix + "atp=" + Num(a.dps) + ", atb=" + Num(a.hp) + ", ata=" + Num(a.armor));
    if (const BaseEnemyObj* ally = RepresentativeAlly(allies))
        engine::Log::Debug(prefix + "apower=" + Num(ally->power) + ", a bl=" + Num(ally->blood) +
                           ", a ar=" + Num(ally->armor));
    engine::Log::Debug(prefix + "etp=" + Num(e.dps) + std::string(enemyHpLabel) + Num(e.hp) +
                       ", eta=" + Num(e.armor));
    if (!enemies.empty())
        engine::Log::Debug(prefix + "epower=" + Num(enemies[0]->power) + ", e bl=" + Num(enemies[0]->blood) +
                           ", e ar=" + Num(enemies[0]->armor));
}

bool BattleBalance::Rebalance(const Records& allies, const Records& enemies, bool heroFirst) {
    if (enemies.empty()) return false;
    const Totals a = TotalsOf(allies);
    const Totals e = TotalsOf(enemies);
    float r = 0.0f;
    if (!allies.empty()) r = heroFirst && allies.size() >= 2 ? allies[1]->armor : allies[0]->armor;
    const float netEnemies = e.dps - r;
    if (!(e.hp > 0.0f) || !(netEnemies > 0.0f)) return false;
    // u compares how long the two sides last: a.hp / netEnemies over e.hp / the allies' net
    // damage. With a.hp 100, net ally damage 10, e.hp 40 and netEnemies 5 it is 1000 / 200 = 5.
    const float strength = a.hp * (a.dps - enemies[0]->armor);
    const float u = strength / (e.hp * netEnemies);
    const size_t n = enemies.size();
    if (!((u > 1.5f && n > 1) || (u > 4.0f && n == 1))) return false;
    const float k = n >= 2 ? 1.25f : 2.0f;
    // Solves for the enemy hit points at which u falls to k. In the example with two enemies, 1000
    // / (5 * 1.25) - 40 = 120 extra, 60 for each, and u becomes 1000 / (160 * 5) = 1.25.
    const float extra = strength / (netEnemies * k) - e.hp;
    if (!(extra > 0.0f)) return false;
    const float share = extra / static_cast<float>(n);
    for (BaseEnemyObj* enemy : enemies) {
        enemy->blood += share;
        enemy->originBlood = enemy->blood;
    }
    return true;
}

float BattleBalance::ScaleBossDisplay(const Records& allies, const Records& enemies, int level) {
    if (enemies.empty()) return 0.0f;
    BaseEnemyObj& boss = *enemies[0];
    const float m = DisplayBase(level);
    if (!(m > 0.0f) || !(boss.originBlood > 0.0f)) {
        if (!(boss.originBlood > 0.0f))
            engine::Log::Debug("checkplay: boss display: starting hit points " + Num(boss.originBlood) +
                               " cannot be scaled");
        return 0.0f;
    }
    const float q = boss.originBlood / m;
    if (!(q > kDisplayRangeHigh || q < kDisplayRangeLow)) return 0.0f;
    const float shown = m * engine::Random::Range(kDisplayFactorMin, kDisplayFactorMax);
    // Level 6 has base 100; a boss starting at 300 is out of range and may be drawn as 120, so k =
    // 2.5. Dividing hit points, power and armour alike by k shrinks the numbers while the ratio of
    // hit points to damage stays the same.
    const float k = boss.originBlood / shown;
    engine::Log::Debug("checkplay: edit blood display k=" + Num(k));
    boss.originBlood = shown;
    boss.blood = shown;
    boss.power /= k;
    boss.armor /= k;
    for (BaseEnemyObj* ally : allies) {
        ally->blood /= k;
        ally->originBlood = ally->blood;
        ally->power /= k;
        ally->armor /= k;
    }
    return k;
}

float BattleBalance::ShortestDuel(bool secondPlay, int level, int enemyCount, float firstEnemyBlood) {
    if (!secondPlay) return 5.0f;
    if (level % 3 != 0) {
        if (enemyCount > 5) return 4.5f;
        if (enemyCount < 3) return 1.5f;
        return 3.0f;
    }
    return firstEnemyBlood >= 60.0f ? 4.5f : 3.0f;
}

float BattleBalance::TimeToFall(float hp, float dps, float armor, float kSubBlood, float tmin) {
    const float capped = std::min(armor, kCalibrationArmorCap * dps);
    // Dividing by tmin turns seconds into the tempo at which the fall lasts just tmin: hp 140, dps
    // 100 and armor 50 (capped to 30) at kSubBlood 0.2 give 14 a second, so 10 seconds, and with
    // tmin 5 a tempo of 2.
    const float damage = (dps - capped) * kSubBlood;
    if (!(damage > 0.0f) || !(tmin > 0.0f)) return std::numeric_limits<float>::infinity();
    return hp / damage / tmin;
}

float BattleBalance::TempoAt(const Tempo& tempo, float power) {
    const float span = tempo.maxp4Fight - tempo.minp4Fight;
    if (!(span > 0.0f)) return tempo.minkCurr4Fight;
    return tempo.minkCurr4Fight +
           (tempo.maxkCurr4Fight - tempo.minkCurr4Fight) * (power - tempo.minp4Fight) / span;
}

float BattleBalance::FrameTempo(const Tempo& tempo, float power) {
    // The configured limits may be the wrong way round, and std::clamp needs low not above high.
    const float low = std::min(tempo.minp4Fight, tempo.maxp4Fight);
    const float high = std::max(tempo.minp4Fight, tempo.maxp4Fight);
    return TempoAt(tempo, std::clamp(power, low, high));
}

void BattleBalance::Calibrate(Tempo& tempo, const Records& allies, const Records& enemies, float powerAllies,
                              float powerEnemies, float kSubBlood, bool secondPlay, int level) {
    if (allies.empty() || enemies.empty()) return;
    // Starts again from the configured range, so a second call does not narrow an already narrowed
    // one.
    tempo.maxkCurr4Fight = tempo.maxk4Fight;
    tempo.minkCurr4Fight = tempo.mink4Fight;
    const float power = std::max(powerEnemies, powerAllies);
    const float tmin = ShortestDuel(secondPlay, level, static_cast<int>(enemies.size()), enemies[0]->blood);
    const float allyArmor = RepresentativeAlly(allies)->armor;
    const float tA = TimeToFall(TotalsOf(allies).hp, powerEnemies, allyArmor, kSubBlood, tmin);
    const float tE = TimeToFall(TotalsOf(enemies).hp, powerAllies, enemies[0]->armor, kSubBlood, tmin);
    const float kmax = std::min(tA, tE);
    const float kbegin = TempoAt(tempo, power);
    engine::Log::Debug("checkplay: battle edit time: kmax=" + Num(kmax) + ", k4Fightbegin=" + Num(kbegin) +
                       ", minkCurr4Fight=" + Num(tempo.minkCurr4Fight) + ", tmin=" + Num(tmin));
    // The range is kept when kmax reaches the midpoint between the starting tempo and the lower
    // limit; an infinite kmax therefore changes nothing.
    if (!(kmax < (kbegin + tempo.minkCurr4Fight) / 2.0f)) return;
    if (!(kmax > tempo.minkCurr4Fight)) tempo.minkCurr4Fight = kmax * 4.0f / 5.0f;
    // Puts kmax in the middle of the new range: with a lower limit of 0.45, kmax 0.5 gives an
    // upper limit of 0.55; with kmax 0.4 the lower limit first drops to 0.32 and the upper becomes
    // 0.48.
    tempo.maxkCurr4Fight = 2.0f * kmax - tempo.minkCurr4Fight;
    engine::Log::Debug("checkplay: battle edit after maxkCurr4Fight=" + Num(tempo.maxkCurr4Fight) +
                       ", minkCurr4Fight=" + Num(tempo.minkCurr4Fight));
}

bool BattleBalance::BossComeback(const Records& allies, const Records& enemies) {
    if (enemies.empty()) return false;
    BaseEnemyObj& boss = *enemies[0];
    if (!(boss.blood <= 0.25f * boss.originBlood)) return false;
    const Totals a = TotalsOf(allies);
    const float net = a.dps - std::min(kComebackArmorCap * a.dps, boss.armor);
    if (!(net > 0.0f) || !(boss.blood > 0.0f) || !(boss.power > 0.0f)) return false;
    // The allies' remaining seconds over the boss's: 100 hit points against power 5 last 20, the
    // boss's 20 hit points against net 10 last 2, so kcom is 10 and the power is multiplied by 10
    // / 3.5, about 2.86.
    const float kcom = (a.hp / boss.power) / (boss.blood / net);
    if (!(kcom >= 8.0f)) return false;
    boss.power *= kcom > 20.0f ? 2.0f * kcom / 4.5f : kcom / 3.5f;
    engine::Log::Debug("checkplay: battle editenemy pnew=" + Num(boss.power) + ", kcom=" + Num(kcom));
    return true;
}
