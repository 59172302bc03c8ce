/*
 * Turns a picture's address into a file path, keeps the picture there as a PNG and fetches it from
 * the web. A caller gets the path from LoaderFile or PictureFile, passes it with the same address
 * to Read, and after a miss uses Download and then Write. An address whose name would be too long
 * gets a hashed name; Write then stores the address in a second file, which Read compares so that
 * two addresses with one hash are told apart.
 */
#include "sdk/ImageCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/Http.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "sdk/FileHandler.h"

namespace kalvo::sdk {
namespace {

// Each byte is mixed in before the multiplication, as FNV-1a requires, and the unsigned cast keeps
// bytes above 127 from disturbing the upper bits. Any change here renames the files of long
// addresses, so their cached pictures would no longer be found.
std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::filesystem::path UrlFileOf(std::filesystem::path file) {
    return file.replace_extension(".url");
}

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

std::string ImageCache::Base64(std::string_view text) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    // Three bytes become four characters of 6 bits each, and "=" stands in for missing bytes. For
    // "Ma" the group is 0x4D6100, which gives the indexes 19, 22 and 4 and one pad: "TWE=".
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const std::size_t left = text.size() - i;
        std::uint32_t group = static_cast<unsigned char>(text[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(text[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(text[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::filesystem::path ImageCache::LoaderFile(const std::filesystem::path& folder, std::string_view url) {
    std::string name = Base64(url);
    // A "/" would act as a folder separator. Base64 has no "_", so the replacement keeps different
    // addresses apart.
    std::replace(name.begin(), name.end(), '/', '_');
    return FileFor(folder / "caches", name, url);
}

std::filesystem::path ImageCache::PictureFile(const std::filesystem::path& folder, std::string_view url) {
    std::string name = Base64(url);
    name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
    return FileFor(folder, "image_" + name, url);
}

std::filesystem::path ImageCache::FileFor(const std::filesystem::path& folder, const std::string& name,
                                          std::string_view url) {
    // The 4 is the length of ".dat". In LoaderFile an address of 186 bytes gives 248 characters
    // and fits; 187 bytes give 252, which makes 256 and leads to the hashed name.
    if (name.size() + 4 <= kMaxFileName) return folder / (name + ".dat");
    char hashed[24];
    // Zero padding fixes the stem at 17 characters, the length by which Write recognises a hashed
    // name.
    std::snprintf(hashed, sizeof hashed, "h%016llx", static_cast<unsigned long long>(Fnv1a64(url)));
    return folder / (std::string(hashed) + ".dat");
}

std::shared_ptr<engine::Texture2D> ImageCache::Read(const std::filesystem::path& file, std::string_view url) {
    if (!FileHandler::isExist(file.string())) return nullptr;
    const std::filesystem::path urlFile = UrlFileOf(file);
    if (FileHandler::isExist(urlFile.string())) {
        const std::vector<std::uint8_t> kept = FileHandler::readBytes(urlFile.string());
        if (std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size()) != url) return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    if (!texture->LoadImage(FileHandler::readBytes(file.string()))) {
        engine::Log::Debug("mysdk: imageLoader: unreadable cache file " + file.string() + " deleted");
        FileHandler::Delete(file.string());
        return nullptr;
    }
    return texture;
}

bool ImageCache::Write(const std::filesystem::path& file, std::string_view url, engine::Texture2D& texture) {
    std::error_code error;
    // The error is not examined: without the folder writeBytes fails, and that makes the result
    // false.
    std::filesystem::create_directories(file.parent_path(), error);
    // These settings change the caller's own texture, not just the stored copy.
    texture.filterMode = engine::Texture2D::FilterMode::Point;
    texture.wrapMode = engine::Texture2D::WrapMode::Clamp;
    texture.Apply();
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    if (png.empty() || !FileHandler::writeBytes(file.string(), png)) return false;
    // A hashed name ("h" + 16 hex digits) cannot be a natural one: those are Base64 texts, whose
    // length is a multiple of 4, or begin with "image_".
    if (const std::string stem = file.stem().string(); stem.size() == 17 && stem.front() == 'h') {
        const std::vector<std::uint8_t> address(url.begin(), url.end());
        return FileHandler::writeBytes(UrlFileOf(file).string(), address);
    }
    return true;
}

void ImageCache::Download(const std::string& url, Done done) {
    if (!IsWebAddress(url)) {
        engine::Log::Debug("mysdk: imageLoader: not a web address: " + url);
        // Posted so that `done` runs after this call has returned. It is called without a test, so
        // it must not be empty.
        engine::MainThreadDispatcher::Main().Post([done = std::move(done)] { done(nullptr); });
        return;
    }
    engine::HttpClient::Main().Download(url, [done = std::move(done)](const engine::HttpResult& result) {
        if (!result.ok || result.body.size() > engine::Texture2D::kMaxEncodedBytes) {
            done(nullptr);
            return;
        }
        auto texture = std::make_shared<engine::Texture2D>(1, 1);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(result.body.data());
        if (!texture->LoadImage({bytes, result.body.size()})) texture.reset();
        done(std::move(texture));
    });
}

engine::Sprite ImageCache::SpriteOf(const std::string& name, std::shared_ptr<engine::Texture2D> texture) {
    engine::Sprite sprite;
    sprite.name = name;
    sprite.width = texture->width();
    sprite.height = texture->height();
    // Moved only after the width and height are read; the texture must not be null.
    sprite.texture = std::move(texture);
    sprite.pivotX = 0.0f;
    sprite.pivotY = 0.0f;
    return sprite;
}

}  // namespace kalvo::sdk
