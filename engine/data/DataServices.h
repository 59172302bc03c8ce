#pragma once

namespace engine {

class Scene;

// Hooks the process-wide data services into a scene's frame: HTTP completions are polled in
// frame phase 2, before the main-thread dispatcher's queue is drained.
void AttachDataServices(Scene& scene);

}  // namespace engine
