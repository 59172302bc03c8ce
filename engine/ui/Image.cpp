/*
 * Limits the fill amount before storing it, so 1.4 becomes 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
