#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

// The combat record of one fighter (the hero, a crowd soldier, a castle defender, the boss).
// Lives two ways: as a component on every fighter object (its configured values are only starting
// values), and as a free-standing record owned by a list (the level's army, the crowd's stats),
// created with std::make_unique and never asked for a game object. Main thread only.
class BaseEnemyObj final : public engine::Component {
public:
    // Kind of fighter: 0 a trooper (also the hero's and the crowd's records), 1 the boss.
    int typeEnemy = 0;
    // Current hit points; 0 or less is dead, and a dead fighter keeps its negative value.
    float blood = 0.0f;
    // Attack strength: a side's damage per second is the sum of its fighters' power.
    float power = 0.0f;
    // Subtracted from the damage per second this fighter receives (capped by the battle).
    float armor = 0.0f;
    // Starting hit points: the maximum of the boss's bar.
    float originBlood = 0.0f;
    // The battle's latest turn of this fighter towards its target (not part of the record's data).
    engine::TweenHandle aimTurn;

    // A record with all five fields 0.
    BaseEnemyObj() = default;

    // Copies all five fields of `other` (typeEnemy included) onto this record.
    void copyData(const BaseEnemyObj& other);

    // The saved-army text: one JSON object with the five fields in order and no blanks, the int
    // in decimal and the floats in the 7-digit general form with a full stop whatever the locale,
    // e.g. {"typeEnemy":0,"blood":12.5,"power":3,"armor":0.3333333,"originBlood":12.5}.
    // A non-finite float is written as 0 (with a debug line) so the text stays valid JSON.
    [[nodiscard]] std::string toString() const;
};
