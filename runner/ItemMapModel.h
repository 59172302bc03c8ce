#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "runner/Map_item_type.h"

namespace engine {
class GameObject;
}

// The description of one level module, carried by the root of every module template (and by the
// direct children of a fixed map). The level builder reads it on the template prototypes it was
// configured with and lays copies of the template found at `pathRes`. Holds no behaviour.
class ItemMapModel final : public engine::Component {
public:
    // Kind of module; a turn is laid at its pivot without rotation, anything else centred on the path.
    Map_item_type type = Map_item_type::Module;
    // Running direction at the entry of a turn (absolute, world).
    glm::vec3 fromDirection{0, 0, 1};
    // Running direction at the exit of a turn (absolute, world).
    glm::vec3 toDirection{0, 0, 1};
    // Right-hand direction after a turn.
    glm::vec3 newRightDirection{1, 0, 0};
    // Offset from a turn's entry point to its pivot, world units.
    glm::vec3 inBoundToPivot{0, 0, 0};
    // Offset from a turn's pivot to its exit point, world units.
    glm::vec3 pivotToOutBound{0, 0, 0};
    // A fixed map places its castle at `castlePos` (relative to the start of the map).
    bool castlePosFixed = false;
    glm::vec3 castlePos{0, 0, 0};
    // Castle rotation of a fixed map, Euler degrees.
    glm::vec3 castleRotation{0, 0, 0};
    // Position within its configured list; numbered by the level builder at its creation.
    int idxinList = 0;
    // Length along the running direction, world units.
    float length = 0.0f;
    // Read on the end module: the modules before it are separated by fillers (see isEmptyEnd).
    bool isOverBegin = false;
    // A module with this set needs no filler after it.
    bool isEmptyEnd = true;
    // Allowed in early levels.
    bool isUse4StartLevel = false;
    // Difficulty 1 to 4.
    int hardlevel = 1;
    // Start area before a map that begins with this module, in start boxes.
    int posStart = 4;
    // Configured values that the level builder does not read.
    int numAlly = 0;
    int perAllyGetAble = 0;
    int perAllyPass = 0;
    int numEnemy = 0;
    // Resource path of this module's template.
    std::string pathRes = "Modules/";
    // Point at which pickups are placed; on a prototype the builder replaces it with the anchor of
    // the copy it laid last. Null when the module takes no pickups.
    engine::Ref<engine::GameObject> itemAnchor;

    // True for a turn module.
    [[nodiscard]] bool IsTurn() const { return type == Map_item_type::Turning; }
    // The code stored in a map string: type × 1000 + idxinList.
    [[nodiscard]] int ModuleCode() const;
};
