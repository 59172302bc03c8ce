#include "battle/AttackZoneAlly.h"

#include <algorithm>

#include "battle/BonusLevelController.h"
#include "battle/EnemyLevelBonus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace {

void Enlist(engine::GameObject& body) {
    BonusLevelController* controller = BonusLevelController::Instance;
    if (!controller || !body.CompareTag("EnemyChars")) return;
    const auto* fighter = body.GetComponentInParent<EnemyLevelBonus>();
    if (!fighter) return;
    engine::GameObject* enemy = &fighter->gameObject();
    auto& targets = controller->listEnemies;
    if (std::ranges::none_of(targets, [&](const auto& e) { return e.Get() == enemy; }))
        targets.push_back(enemy);
}

}  // namespace

void AttackZoneAlly::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Enlist(*collision.gameObject);
}

void AttackZoneAlly::OnTriggerEnter(engine::Collider& other) {
    Enlist(other.gameObject());
}
