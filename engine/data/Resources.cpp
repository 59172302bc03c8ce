/*
 * Resolves extensionless content paths to text files and keeps texts and sprites in one
 * process-wide store. A text lookup goes from the cache to a path check, then a folder search,
 * then a read, and its outcome is cached even when nothing was found. Sprites come only from
 * earlier registration and never touch the disk. Returned text pointers point into the cache, so
 * they last until SetRoot or Clear.
 */
#include "engine/data/Resources.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/util/Log.h"

namespace engine {
namespace {

struct Store {
    std::filesystem::path root = "content/resources";
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> texts;  // null: known missing
    std::map<std::string, Sprite, std::less<>> sprites;
};

Store& Instance() {
    static Store store;
    return store;
}

// A path is safe when it stays inside the resource root: no absolute path, no "..".
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    const std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        // Compares whole components: "a..b" passes, while "a/../b" is refused even though it would
        // stay inside the root.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& root, std::string_view path) {
    const std::filesystem::path relative{std::string(path)};
    const std::filesystem::path folder = root / relative.parent_path();
    const std::string stem = relative.filename().string();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // stem() drops only the last extension, so "Level3" matches "Level3.json" but not
        // "Level3.v2.json".
        if (!entry.is_regular_file(error) || entry.path().stem().string() != stem) continue;
        // Several files with one stem: take the first by name, so the choice is stable.
        if (!found || entry.path().filename() < found->filename()) found = entry.path();
    }
    return found;
}

std::string StripBom(std::string text) {
    // The size test comes first so that short texts are not indexed past their end. The casts
    // matter where char is signed, since 0xEF would then compare as negative.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    return text;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    Instance().root = std::move(root);
    // Cached texts, including the known-missing entries, describe the old root. Sprites don't
    // depend on it and stay.
    Instance().texts.clear();
}

const std::filesystem::path& Resources::Root() { return Instance().root; }

const TextAsset* Resources::LoadText(std::string_view path) {
    Store& store = Instance();
    if (auto it = store.texts.find(path); it != store.texts.end()) return it->second.get();
    std::unique_ptr<TextAsset> asset;
    if (!IsSafeRelative(path)) {
        Log::Debug("engine: resource path '" + std::string(path) + "' leaves the resource folder");
    } else if (auto file = FindFile(store.root, path)) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        asset = std::make_unique<TextAsset>(TextAsset{file->stem().string(), StripBom(text.str())});
    }
    // Taken before the move empties `asset`; the object itself stays at the same heap address.
    const TextAsset* result = asset.get();
    store.texts.emplace(std::string(path), std::move(asset));
    return result;
}

Template Resources::LoadTemplate(std::string_view path) { return TemplateRegistry::Load(path); }

void Resources::RegisterSprite(std::string path, int width, int height) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // `name` must be built before `path` is moved from. Registering a path again replaces its
    // sprite.
    Instance().sprites[std::move(path)] = Sprite{std::move(name), width, height};
}

std::optional<Sprite> Resources::LoadSprite(std::string_view path) {
    const auto& sprites = Instance().sprites;
    auto it = sprites.find(path);
    if (it == sprites.end()) return std::nullopt;
    return it->second;
}

void Resources::Clear() {
    Instance().texts.clear();
    Instance().sprites.clear();
}

}  // namespace engine
