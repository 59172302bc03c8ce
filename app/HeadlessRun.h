#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

struct RunOptions {
    int frames = 400;
    std::uint32_t seed = 1;
    int fps = 40;
    std::filesystem::path dataDir;  // the save file and service log live here
};

struct RunSummary {
    int frames = 0;
    double seconds = 0;
    std::size_t objects = 0;
    [[nodiscard]] std::string Line() const;
};

// Boots the services and the scene and steps it for the given number of frames.
RunSummary RunHeadless(const RunOptions& options);

}  // namespace app
