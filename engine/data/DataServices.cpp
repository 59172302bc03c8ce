/*
 * Registers a Dispatch-phase hook that polls the shared client, so HTTP callbacks run there.
 */
#include "engine/data/DataServices.h"

#include "engine/core/Scene.h"
#include "engine/data/Http.h"

namespace engine {

void AttachDataServices(Scene& scene) {
    scene.AddPhaseHook(FramePhase::Dispatch, [] { HttpClient::Main().Poll(); });
}

}  // namespace engine
