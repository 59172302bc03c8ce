#pragma once

#include "engine/core/Component.h"

// The crowd. Declared only as the type of the level builder's reference so far; the crowd replaces
// this declaration.
class AlliesController final : public engine::Component {};
