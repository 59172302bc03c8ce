/*
 * Turns a collision with a tagged body into the death of the bonus enemy that owns it.
 */
#include "runner/DeadZone.h"

#include "battle/BulletType.h"
#include "battle/EnemyLevelBonus.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void DeadZone::OnCollisionEnter(const engine::Collision& collision) {
    engine::Collider* collider = collision.collider;
    if (!collider) return;
    engine::GameObject& part = collider->gameObject();
    const bool tagged = part.CompareTag(kEnemyCharsTag) ||
                        (collision.gameObject && collision.gameObject->CompareTag(kEnemyCharsTag));
    if (!tagged) return;
    // The search climbs from the touched part, so a collider on a child object still finds the
    // enemy component above it.
    if (auto* enemy = part.GetComponentInParent<EnemyLevelBonus>()) enemy->Die();
}
