#pragma once

// The ray used by cameras. The physics module owns `engine::Ray` (engine/physics/Ray.h); this header
// takes that one when it exists, so that both modules share a single type, and otherwise declares
// the identical struct itself.
#if __has_include("engine/physics/Ray.h")
#include "engine/physics/Ray.h"
#else
#include <glm/glm.hpp>

namespace engine {

// A half-line in world space: `origin` plus a non-negative multiple of `direction` (unit length
// when built by a camera).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
#endif
