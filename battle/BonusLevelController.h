#pragma once

#include "engine/core/Component.h"

// Marks a tap-to-spawn bonus level on the first module of its bonus map. No behaviour yet; the bonus
// level replaces this declaration.
class BonusLevelController final : public engine::Component {};
