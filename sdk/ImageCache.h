#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Resources.h"
#include "engine/media/Texture2D.h"

namespace kalvo::sdk {

// Downloaded pictures kept as PNG files, one per address, and the download itself. Main thread.
class ImageCache final {
public:
    ImageCache() = delete;

    // Longest file name the file system takes; longer cache names are replaced by a hashed one.
    static constexpr std::size_t kMaxFileName = 255;

    // Standard Base64 (with "+", "/" and "=" padding) of the bytes of `text`.
    [[nodiscard]] static std::string Base64(std::string_view text);
    // The cache file of `url` for the image loader: folder + "/caches/" + Base64 with every "/"
    // replaced by "_" + ".dat".
    [[nodiscard]] static std::filesystem::path LoaderFile(const std::filesystem::path& folder,
                                                          std::string_view url);
    // The picture file of `url` for the SDK root: folder + "/image_" + Base64 with every "/"
    // removed + ".dat".
    [[nodiscard]] static std::filesystem::path PictureFile(const std::filesystem::path& folder,
                                                           std::string_view url);
    // `folder` / (`name` + ".dat") when that fits in kMaxFileName, else "h" + the FNV-1a-64 of the
    // address in hex + ".dat", with the address itself kept beside it in a ".url" file.
    [[nodiscard]] static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                                       const std::string& name, std::string_view url);

    // The picture cached for `url` at `file`, or null: a missing file, one of another address, or
    // one that does not decode (which is deleted, so the picture is downloaded again).
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> Read(const std::filesystem::path& file,
                                                                 std::string_view url);
    // Stores `texture` as PNG at `file` (point filter, clamped), creating the folder. False (logged)
    // when it cannot be written.
    static bool Write(const std::filesystem::path& file, std::string_view url, engine::Texture2D& texture);

    using Done = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    // Downloads the picture at `url` (http or https only) and decodes it; `done` runs on the main
    // thread, never inside this call, with null for anything but a decodable picture within the
    // texture limits.
    static void Download(const std::string& url, Done done);

    // A sprite of the whole texture with its pivot at the bottom left.
    [[nodiscard]] static engine::Sprite SpriteOf(const std::string& name,
                                                 std::shared_ptr<engine::Texture2D> texture);
};

}  // namespace kalvo::sdk
