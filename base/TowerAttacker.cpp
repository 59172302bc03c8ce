#include "base/TowerAttacker.h"

#include <glm/gtx/norm.hpp>

#include "base/ConquerSystemController.h"
#include "base/WarriorObj.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"

void TowerAttacker::Attack() {
    const auto* battle = gameObject().GetComponentInParent<ConquerSystemController>(true);
    if (!battle) return;
    const glm::vec3 at = transform().position();
    const float reach = static_cast<float>(range) * static_cast<float>(range);
    for (std::size_t shot = 0; shot < firePoint.size(); ++shot) {
        // Drawn afresh for every shot among the living attackers only, so a fighter just killed is
        // never hit again.
        std::vector<WarriorObj*> inRange;
        for (const engine::Ref<WarriorObj>& member : battle->listAlly)
            if (WarriorObj* fighter = member.Get();
                fighter && fighter->warriorState != WarriorState::Die &&
                glm::distance2(at, fighter->transform().position()) <= reach)
                inRange.push_back(fighter);
        if (inRange.empty()) return;
        inRange[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(inRange.size())))]->Damage(
            damage, "");
    }
}
