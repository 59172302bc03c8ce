/*
 * Copies a fighter's five numbers between records and writes them as one JSON object by plain
 * string joining.
 */
#include "battle/BaseEnemyObj.h"

#include <cmath>
#include <string_view>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace {

// One float field as a JSON number; NaN and infinities have no JSON form, so they become 0.
std::string JsonNumber(std::string_view field, float value) {
    if (std::isfinite(value)) return engine::FormatGeneral(value, 7);
    engine::Log::Debug("BaseEnemyObj: " + std::string(field) + " is " + engine::FormatGeneral(value, 7) +
                       ", written as 0");
    return "0";
}

}  // namespace

void BaseEnemyObj::copyData(const BaseEnemyObj& other) {
    // aimTurn is left out, so the record written to keeps its own running turn.
    typeEnemy = other.typeEnemy;
    blood = other.blood;
    power = other.power;
    armor = other.armor;
    originBlood = other.originBlood;
}

std::string BaseEnemyObj::toString() const {
    // The keys are fixed words and the values plain numbers, so nothing needs JSON escaping; a new
    // field has to be added here and in copyData.
    std::string text = "{\"typeEnemy\":";
    text += std::to_string(typeEnemy);
    text += ",\"blood\":" + JsonNumber("blood", blood);
    text += ",\"power\":" + JsonNumber("power", power);
    text += ",\"armor\":" + JsonNumber("armor", armor);
    text += ",\"originBlood\":" + JsonNumber("originBlood", originBlood);
    text += "}";
    return text;
}
