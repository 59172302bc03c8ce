#pragma once

#include "engine/core/Component.h"

// The final-bonus chest placed at the end of a bonus map. No behaviour yet; the final-bonus chest
// replaces this declaration.
class FinalBonusCtr final : public engine::Component {
public:
    // Called by the end-of-level dispatch at the bonus map's trigger: lines the crowd up before the
    // chest and starts the chest sequence. Does nothing yet. Main thread only.
    void DeployAlly() {}
};
