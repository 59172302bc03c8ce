/*
 * Writes the default fog and ambient values back into the process-wide settings, matching their
 * initializers.
 */
#include "engine/media/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::Linear;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
}

}  // namespace engine
