/*
 * Samples a bonus level's controllers while they exist and keeps the last values, so the summary
 * line can be built after they are gone. Begin comes first, because Watch reports bullets as a
 * difference from the totals stored there. Watch also records which kind of bonus level it saw,
 * and Line picks its format by that.
 */
#include "app/BonusSummary.h"

#include <algorithm>

#include "battle/BonusLevelController.h"
#include "battle/BulletType.h"
#include "battle/FinalBonusCtr.h"
#include "battle/PoolingBullet.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "engine/core/Layers.h"

namespace app {

namespace {

int Fired(std::string_view layerName) {
    const PoolingBullet* pools = PoolingBullet::Instance;
    return pools ? pools->FiredOnLayer(engine::Layers::NameToLayer(layerName)) : 0;
}

}  // namespace

void BonusSummary::Begin() {
    *this = BonusSummary{};
    // These readings must follow the reset, which would set them back to 0.
    allyBulletsAtStart = Fired(BulletLayers::kAllyBullet);
    enemyBulletsAtStart = Fired(BulletLayers::kEnemyBullet);
}

void BonusSummary::Watch() {
    if (const BonusLevelController* arena = BonusLevelController::Instance) {
        kind = Kind::Arena;
        // The controller counts turns down, so with 2 left the waves reached are kWaves - 2.
        waves = BonusLevelController::kWaves - arena->turnCount;
        enemies = arena->currentEnemy;
        shot = arena->tally.shot;
        deadZone = arena->tally.deadZone;
        allies = arena->tally.alliesSent;
        fallen = arena->tally.alliesFallen;
        const GameMaster* master = GameMaster::Instance;
        // The ending is decided in the frame it starts; the same frame's last deaths make a win.
        if (!decided && master && master->endgameStates == ENDGAME_STATES::FIGHTING) {
            // Latched once, so later changes to the counters cannot turn the outcome around.
            decided = true;
            won = arena->turnCount == 0 && arena->enemyDeathCount == arena->enemyCount;
        }
    } else if (const FinalBonusCtr* chest = FinalBonusCtr::Instance; chest && !chest->alliesCrowd.empty()) {
        kind = Kind::Chest;
        members = static_cast<int>(chest->alliesCrowd.size());
        coins = chest->coinsCounted;
    }
    if (kind == Kind::None) return;
    // The maximum protects the count when the pools vanish and Fired drops to 0: from a start of
    // 10, a reading of 35 gives 25, and a later 0 gives -10, which is ignored.
    allyBullets = std::max(allyBullets, Fired(BulletLayers::kAllyBullet) - allyBulletsAtStart);
    enemyBullets = std::max(enemyBullets, Fired(BulletLayers::kEnemyBullet) - enemyBulletsAtStart);
}

std::string BonusSummary::Line() const {
    if (kind == Kind::Chest)
        return "bonus chest  members " + std::to_string(members) + "  coins +" + std::to_string(coins);
    if (kind != Kind::Arena) return {};
    return std::string("bonus arena  ") + (won ? "win   " : "lose  ") + "waves " + std::to_string(waves) +
           "  enemies " + std::to_string(enemies) + "  shot " + std::to_string(shot) + "  dead zone " +
           std::to_string(deadZone) + "  allies " + std::to_string(allies) + "  fallen " +
           std::to_string(fallen) + "  bullets ally " + std::to_string(allyBullets) + " enemy " +
           std::to_string(enemyBullets);
}

}  // namespace app
