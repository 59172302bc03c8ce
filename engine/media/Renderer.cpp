/*
 * Manages a renderer's material slots, the first of which is its main material. Asking for
 * material() replaces a shared first entry with a private copy once, and the instanced flag
 * remembers that. Assigning shared materials clears the flag, so the next request copies again.
 */
#include "engine/media/Renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (materials.empty()) {
        materials.push_back(std::move(value));
    } else {
        materials.front() = std::move(value);
    }
    instanced = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) {
    materials = std::move(value);
    instanced = false;
}

Material& Renderer::material() {
    if (!instanced) {
        const std::shared_ptr<Material> shared = sharedMaterial();
        auto own =
            shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Default-Material");
        own->SetName(own->name() + " (Instance)");
        if (materials.empty()) {
            materials.push_back(std::move(own));
        } else {
            materials.front() = std::move(own);
        }
        instanced = true;
    }
    return *materials.front();
}

void Renderer::SetMaterial(const Material& value) {
    SetSharedMaterial(std::make_shared<Material>(value));
    // Must follow SetSharedMaterial, which clears the flag; otherwise material() would copy this
    // private copy again.
    instanced = true;
}

}  // namespace engine
