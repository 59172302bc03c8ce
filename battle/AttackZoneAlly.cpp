/*
 * Passes enemy bodies that touch the zone, by collision or by trigger, to the bonus level
 * controller's target list.
 */
#include "battle/AttackZoneAlly.h"

#include "battle/BonusLevelController.h"
#include "battle/EnemyLevelBonus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace {

void Enlist(engine::GameObject& body) {
    BonusLevelController* controller = BonusLevelController::Instance;
    if (!controller || !body.CompareTag("EnemyChars")) return;
    // The tagged body may be a child collider, so the fighter is looked up through its parents;
    // without one nothing is enlisted.
    if (auto* fighter = body.GetComponentInParent<EnemyLevelBonus>())
        controller->Enlist(fighter->gameObject());
}

}  // namespace

void AttackZoneAlly::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Enlist(*collision.gameObject);
}

void AttackZoneAlly::OnTriggerEnter(engine::Collider& other) {
    Enlist(other.gameObject());
}
