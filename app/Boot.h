#pragma once

#include <filesystem>

#include "platform/Services.h"

namespace engine {
class Scene;
}

namespace app {

// Process-wide services of a game run: the save file and the service log in `dataDir`, the
// resource folder, the content registries and the simulated phone services.
class Boot final {
public:
    explicit Boot(const std::filesystem::path& dataDir);
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    // Hooks the per-frame services into a scene (HTTP polling, screen size for cameras, the ad
    // network's events).
    static void AttachScene(engine::Scene& scene);

    // The simulated phone services of this run.
    [[nodiscard]] const platform::SimulatedServices& services() const { return simulated; }

private:
    platform::SimulatedServices simulated;
};

}  // namespace app
