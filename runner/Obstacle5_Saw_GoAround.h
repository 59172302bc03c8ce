#pragma once

#include "engine/core/Component.h"

// A saw that goes round by its template's own animation; no motion of its own. Main thread only.
class Obstacle5_Saw_GoAround final : public engine::Component {};
