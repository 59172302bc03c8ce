#pragma once

#include "engine/core/Component.h"

// The final-bonus chest placed at the end of a bonus map. No behaviour yet; the final-bonus chest
// replaces this declaration.
class FinalBonusCtr final : public engine::Component {};
