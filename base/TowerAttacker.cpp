#include "base/TowerAttacker.h"

#include <glm/gtx/norm.hpp>

#include "base/ConquerSystemController.h"
#include "base/TowerAmmunition.h"
#include "base/WarriorObj.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"

namespace {

WarriorObj* DrawFrom(const std::vector<WarriorObj*>& fighters, engine::RandomSource& random) {
    return fighters[static_cast<std::size_t>(random.Range(0, static_cast<int>(fighters.size())))];
}

}  // namespace

void TowerAttacker::Attack() {
    auto* battle = gameObject().GetComponentInParent<ConquerSystemController>(true);
    if (!battle) return;
    const glm::vec3 at = transform().position();
    const float reach = static_cast<float>(range) * static_cast<float>(range);
    for (const engine::Ref<engine::GameObject>& point : firePoint) {
        // Drawn afresh for every shot among the living attackers only, so a fighter just killed is
        // never hit again.
        std::vector<WarriorObj*> inRange;
        for (const engine::Ref<WarriorObj>& member : battle->listAlly)
            if (WarriorObj* fighter = member.Get();
                fighter && fighter->warriorState != WarriorState::Die &&
                glm::distance2(at, fighter->transform().position()) <= reach)
                inRange.push_back(fighter);
        if (inRange.empty()) return;
        // The projectile's aim is a look: it draws from the battle's own looks, so the fight's
        // draws stay as they are.
        if (const engine::GameObject* muzzle = point.Get())
            Launch(*muzzle, DrawFrom(inRange, battle->LooksRandom())->gameObject());
        DrawFrom(inRange, engine::Random::Source())->Damage(damage, "");
    }
}

void TowerAttacker::Launch(const engine::GameObject& point, engine::GameObject& at) {
    target = &at;
    engine::GameObject* shot = engine::Instantiate(animutionPrefab, point.transform().position(),
                                                   glm::quat(1, 0, 0, 0), &transform());
    if (auto* projectile = shot ? shot->GetComponent<TowerAmmunition>() : nullptr)
        projectile->SetBulletInfo(at.transform(), damage);
}
