#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Template.h"

namespace engine {

// A text resource: its name (the last part of its path) and its UTF-8 text without a BOM.
struct TextAsset {
    std::string name;
    std::string text;
};

class Texture2D;

// An image by name and size (nothing is drawn headless). A sprite made at run time from a picture
// also holds its texture (the whole of it) and its pivot, as fractions of its size from the
// bottom left; content sprites have neither.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::shared_ptr<const Texture2D> texture;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

// Content loaded by path without extension ("LevelConfig/Level3", "Langs/en"), as game code expects
// it. Text comes from files under the resource root; templates from the template registry; sprites
// and textures from records that content registers. A missing resource is "none", never a crash.
// Main thread only.
class Resources final {
public:
    // The folder that holds the text resources (content/resources of the build by default).
    static void SetRoot(std::filesystem::path root);
    [[nodiscard]] static const std::filesystem::path& Root();

    // The text at `path` (any extension), or null when there is none. Loaded once, then cached.
    [[nodiscard]] static const TextAsset* LoadText(std::string_view path);
    // The template registered at `path`, or an empty one.
    [[nodiscard]] static Template LoadTemplate(std::string_view path);

    static void RegisterSprite(std::string path, int width, int height);
    // The sprite or texture registered at `path`, or none.
    [[nodiscard]] static std::optional<Sprite> LoadSprite(std::string_view path);

    // Forgets cached texts and registered sprites (tests).
    static void Clear();
};

}  // namespace engine
