#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class BaseEnemyObj;

// The castle battle on each castle template. Only what the level builder needs is declared so far
// (the resource path of the castle template and the boss hand-over); the castle battle replaces it.
class BattleController final : public engine::Component {
public:
    // Resource path of the castle template that carries this battle.
    std::string pathRes = "Castles/";

    // Places the level's boss in front of the castle. Does nothing yet.
    void SpawnBoss(bool /*specialCase*/, const BaseEnemyObj& /*data*/,
                   const glm::vec3& /*tempoForwardDirection*/, float /*tempoDirectionUnityAngle*/) {}
};
