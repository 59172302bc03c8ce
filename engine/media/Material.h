#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// How a surface is drawn: a name, a main colour, a main texture name and further named properties.
// Shared materials are held by `std::shared_ptr` so that recolouring one recolours every renderer
// that uses it; `Renderer::material()` gives a renderer its own copy. Colours are RGBA in [0, 1].
class Material final {
public:
    explicit Material(std::string name = "Material") : materialName(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return materialName; }
    void SetName(std::string value) { materialName = std::move(value); }

    glm::vec4 color{1.0f};    // the main colour ("_Color")
    std::string mainTexture;  // texture name; empty for none

    // Named colour properties; "_Color" is the main colour. An unknown name reads white.
    void SetColor(std::string_view property, const glm::vec4& value);
    [[nodiscard]] glm::vec4 GetColor(std::string_view property) const;
    // Named float properties; an unknown name reads 0.
    void SetFloat(std::string_view property, float value);
    [[nodiscard]] float GetFloat(std::string_view property) const;
    [[nodiscard]] bool HasProperty(std::string_view property) const;

private:
    std::string materialName;
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

// The shared materials of the game, by name, as content sets them. Process-wide; main thread only.
class MaterialLibrary final {
public:
    // The shared material of that name, created white on first use.
    [[nodiscard]] static std::shared_ptr<Material> Shared(std::string_view name);
    // The shared material, or null when none has that name yet.
    [[nodiscard]] static std::shared_ptr<Material> Find(std::string_view name);
    // Forgets every material (renderers keep theirs) (tests).
    static void Clear();
};

}  // namespace engine
