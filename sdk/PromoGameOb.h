#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kalvo::sdk {

// One cross-promoted game; `pkg` (its store package identifier) is its identity.
struct PromoGameOb {
    std::string name;
    std::string pkg;
    std::string appid;
    std::string icon;  // image address
    std::string link;  // web link
    std::string des;   // description
};

// One entry of the other-games list; nothing in the game fills it.
struct OtherGameModel {
    std::string avatar;
    std::string link;
    std::string name;
    engine::Ref<engine::GameObject> uiItem;  // its on-screen item
    int value = 0;
};

}  // namespace kalvo::sdk
