/*
 * Carries the gun choice on the boss's root over to the animation events on its child model.
 */
#include "content/bonus/BonusBossMuzzle.h"

#include "battle/BossLevelBonus.h"
#include "battle/EnemyAnimationEvent.h"

void BonusBossMuzzle::Awake() {
    const auto* boss = gameObject().GetComponent<BossLevelBonus>();
    auto* events = gameObject().GetComponentInChildren<EnemyAnimationEvent>();
    if (!boss || !events) return;
    // AddBossModel leaves this muzzle unset, so the boss gets it here.
    events->firePointRifle = boss->currentGun == BossLevelBonus::Prefix::Nova_ ? lowPoint : highPoint;
}
