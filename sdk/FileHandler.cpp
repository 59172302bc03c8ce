/*
 * Reads, writes, tests and deletes whole files, with file-system errors turned into return values
 * or ignored. A write goes to a temporary file that is renamed over the target once complete, so a
 * failed write leaves the old file as it was.
 */
#include "sdk/FileHandler.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/util/Log.h"

namespace kalvo::sdk {

bool FileHandler::writeBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
    engine::Log::Debug("mysdk: writeBytes path=" + path);
    // A short name of its own, so a file name at the file system's limit still gets a temporary.
    static std::atomic<unsigned> counter{0};
    // Placed in the target's own folder to keep the rename on one file system: the first write, to
    // "save/a.dat", uses "save/~write1.tmp".
    const std::string temporary =
        (std::filesystem::path(path).parent_path() / ("~write" + std::to_string(++counter) + ".tmp"))
            .string();
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Pushes buffered bytes out so that the test below also sees late write errors; the end of
        // the block closes the file before the rename.
        file.flush();
        if (!file) {
            engine::Log::Debug("mysdk: writeBytes failed path=" + path);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        engine::Log::Debug("mysdk: writeBytes failed path=" + path + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> FileHandler::readBytes(const std::string& path) {
    engine::Log::Debug("mysdk: readBytes path=" + path);
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool FileHandler::isExist(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void FileHandler::Delete(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

}  // namespace kalvo::sdk
