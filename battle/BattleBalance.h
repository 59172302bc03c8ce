#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

class BaseEnemyObj;

// The castle battle's arithmetic over the two sides' fighter records: the side totals, the army
// rebalancing of later first tries, the boss display scale, the duel's tempo curve and calibration,
// the boss comeback on a retry, and the debug lines that report them ("checkplay: …"). Every
// function reads and writes only the records and values it is given; sides may be empty. Main
// thread (records are scene components).
class BattleBalance final {
public:
    BattleBalance() = delete;

    using Records = std::vector<BaseEnemyObj*>;

    // Sums over one side (0 for an empty side).
    struct Totals {
        float hp = 0.0f;     // sum of blood
        float armor = 0.0f;  // sum of armor
        float dps = 0.0f;    // sum of power
    };
    [[nodiscard]] static Totals TotalsOf(const Records& side);
    // The same sums over a side's record handles, read in place: the live records, in list order.
    [[nodiscard]] static Totals TotalsOfLive(const std::vector<engine::Ref<BaseEnemyObj>>& side);

    // The tempo settings of a castle and the range in force.
    struct Tempo {
        float maxp4Fight = 800.0f;
        float minp4Fight = 50.0f;
        float maxk4Fight = 0.75f;
        float mink4Fight = 0.45f;
        float maxkCurr4Fight = 0.8f;
        float minkCurr4Fight = 0.45f;
    };

    // The six totals' debug lines: "checkplay: <tag>atp=…", "checkplay: <tag>apower=…" (ally 1 when
    // there are two or more, else ally 0), "checkplay: <tag>etp=…", "checkplay: <tag>epower=…"
    // (enemy 0). A member line is left out when its side is empty. `enemyHpLabel` is the enemies'
    // second label (", etb=" or ", atb=").
    static void LogSides(const Records& allies, const Records& enemies, std::string_view tag,
                         std::string_view enemyHpLabel = ", etb=");
    // The separator line around the "after" lines.
    static void LogSeparator();

    // Army rebalancing: when the allies would win too easily, the enemies get extra hit points
    // (spread evenly, `originBlood` following). Needs enemies' HP above 0 and net DPS above 0 (else
    // nothing). `heroFirst`: ally 0 is the hero, whose armour is not representative. True when the
    // enemies were changed.
    static bool Rebalance(const Records& allies, const Records& enemies, bool heroFirst);

    // Boss display scale of a boss level: when the boss's starting hit points are far from
    // level × 50 / 3, both sides are divided by one factor so that the boss shows between 1.2 and 1.5
    // times that (drawn from the engine's random). Returns the factor k, or 0 when nothing changed
    // (no enemies, in range, or a boss without positive starting hit points).
    static float ScaleBossDisplay(const Records& allies, const Records& enemies, int level);

    // The shortest duel the calibration aims at, seconds.
    [[nodiscard]] static float ShortestDuel(bool secondPlay, int level, int enemyCount,
                                            float firstEnemyBlood);
    // Seconds for `hp` to fall to 0 at `dps` against `armor` (armour capped at 0.3 × dps), divided by
    // `tmin`; +infinity when that damage is not positive.
    [[nodiscard]] static float TimeToFall(float hp, float dps, float armor, float kSubBlood, float tmin);
    // The tempo curve at `power`: minkCurr + (maxkCurr − minkCurr) × (power − minp) / (maxp − minp),
    // `power` unclamped; minkCurr when the power range is empty.
    [[nodiscard]] static float TempoAt(const Tempo& tempo, float power);
    // Resets the range in force and narrows it so that the faster side's fall takes at least the
    // shortest duel (with its debug lines). `powerAllies`/`powerEnemies`: each side's summed power.
    static void Calibrate(Tempo& tempo, const Records& allies, const Records& enemies, float powerAllies,
                          float powerEnemies, float kSubBlood, bool secondPlay, int level);
    // The duel's tempo of one frame: TempoAt with the power clamped to [minp, maxp].
    [[nodiscard]] static float FrameTempo(const Tempo& tempo, float power);

    // Boss comeback on a retry of a boss level: a boss at a quarter or less of its starting hit points
    // gets more power when the allies would outlast it by far. True when the power changed.
    static bool BossComeback(const Records& allies, const Records& enemies);
};
