/*
 * Turns stay contacts into hits: seven raise `time` to about 1.05, and the eighth finds it past 1,
 * lands and resets it.
 */
#include "battle/FlameThrowerBullet.h"

#include "battle/EnemyLevelBonus.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void FlameThrowerBullet::OnTriggerStay(engine::Collider& other) {
    auto* enemy = other.gameObject().GetComponentInParent<EnemyLevelBonus>();
    if (!enemy) return;
    if (time >= 1.0f) {
        ++enemy->damageCount;
        time = 0.0f;
    } else {
        time += kStep;
    }
}
