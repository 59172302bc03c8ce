#pragma once

#include "engine/core/Component.h"

// The final-bonus chest placed at the end of a bonus map. Only the dispatch's entry is declared so
// far; the final-bonus chest replaces this declaration.
class FinalBonusCtr final : public engine::Component {
public:
    // Called by the end-of-level dispatch at the bonus map's trigger. The chest's line-up, burst and
    // coin count are not built yet: the bonus map closes at once as the chest sequence would close
    // it (game state MENU, the bonus map finished, the end-of-level panel as a won bonus level).
    // Main thread only.
    void DeployAlly();
};
