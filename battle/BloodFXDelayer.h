#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The one rate limiter of blood splashes, on the object that carries `GameMaster`. The ally and the
// enemy side are independent and alike: a splash is allowed when none started in the last 0.2 s and
// fewer than the side's maximum are counted; an allowed splash counts for 0.8 s. Hit boxes ask before
// they play a splash and play it only on true. The timers are sequences of this object; as they end
// when it is hidden, hiding it also clears both sides. Main thread only.
class BloodFXDelayer final : public engine::Component {
public:
    // Seconds after an allowed splash before the side allows the next one.
    static constexpr double kReopenTime = 0.2;
    // Seconds after reopening before the splash stops being counted.
    static constexpr double kCountedExtraTime = 0.6;

    int playingAllyBloodFx = 0;
    int maxAllyBloodFx = 6;
    int playingEnemyBloodFx = 0;
    int maxEnemyBloodFx = 6;
    // False during the 0.2 s after an allowed splash of that side.
    bool allyFxAvailable = true;
    bool enemyFxAvailable = true;

    // Splashes of each side counted as playing.
    [[nodiscard]] int PlayingAllyBloodFx() const { return playingAllyBloodFx; }
    [[nodiscard]] int PlayingEnemyBloodFx() const { return playingEnemyBloodFx; }

    // True when a splash of that side may play now, and then counts it. False while the side is
    // closed, at its maximum, or while this object is hidden (no timer could reopen the side).
    [[nodiscard]] bool IncreasePlayingAllyBloodFx();
    [[nodiscard]] bool IncreasePlayingEnemyBloodFx();

protected:
    // When the object is hidden: opens both sides and clears their counts, whose timers have ended.
    void OnDisable() override;

private:
    bool Request(int& playing, int max, bool& available);
    // Reopens the side after 0.2 s, then uncounts the splash 0.6 s later.
    engine::Routine Release(int& playing, bool& available);
};
