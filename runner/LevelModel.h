#pragma once

#include "engine/core/Component.h"

// A level marker component without fields or behaviour; kept for level templates that carry it.
class LevelModel final : public engine::Component {};
