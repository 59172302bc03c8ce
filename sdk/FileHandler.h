#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::sdk {

// The small file layer of the SDK: whole files as bytes. Static members only; any thread.
class FileHandler final {
public:
    FileHandler() = delete;

    // Writes the whole file through a temporary file in its folder that is then renamed over it, so a
    // reader never sees half a file. False (logged) when the folder cannot be written.
    static bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& data);
    // The whole file; empty when it cannot be read.
    [[nodiscard]] static std::vector<std::uint8_t> readBytes(const std::string& path);
    [[nodiscard]] static bool isExist(const std::string& path);
    // Removes the file (nothing when it is missing). Named with a capital letter: `delete` is a
    // C++ keyword.
    static void Delete(const std::string& path);
};

}  // namespace kalvo::sdk
