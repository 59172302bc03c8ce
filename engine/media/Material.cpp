/*
 * Stores material properties by name and keeps one process-wide map of shared materials. The main
 * colour lives in its own field and the calls by name are routed to it, so both ways of access see
 * the same value.
 */
#include "engine/media/Material.h"

namespace engine {
namespace {

constexpr std::string_view kMainColor = "_Color";

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}

}  // namespace

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (property == kMainColor) {
        color = value;
        return;
    }
    colors.insert_or_assign(std::string(property), value);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color;
    const auto it = colors.find(property);
    return it == colors.end() ? glm::vec4(1.0f) : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    floats.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    const auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    // The main colour exists on every material; other names count once set, even to the value an
    // unknown name would read.
    return property == kMainColor || colors.contains(property) || floats.contains(property);
}

std::shared_ptr<Material> MaterialLibrary::Shared(std::string_view name) {
    auto& library = Library();
    const auto it = library.find(name);
    if (it != library.end()) return it->second;
    auto created = std::make_shared<Material>(std::string(name));
    library.emplace(std::string(name), created);
    return created;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    const auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

void MaterialLibrary::Clear() {
    // Drops only the map's references. Asking for an old name afterwards creates a new material,
    // unconnected to the one a renderer may still hold.
    Library().clear();
}

}  // namespace engine
