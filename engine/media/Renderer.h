#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace engine {

// A mesh by name (the geometry itself is the renderer's business later).
struct Mesh {
    std::string name;
    friend bool operator==(const Mesh&, const Mesh&) = default;
};

// Draws its object with materials; `enabled()` / `SetEnabled` show and hide it. The base of
// MeshRenderer and SkinnedMeshRenderer; not added by itself.
class Renderer : public Component {
public:
    // The first shared material (null when none is set).
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first material slot (adding it when there is none) with a shared material.
    void SetSharedMaterial(std::shared_ptr<Material> value);
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value);
    // This renderer's own copy of its first material, made on first call from the shared one
    // (named "<name> (Instance)"); later changes to the shared material no longer reach it.
    Material& material();
    // Installs an own material in the first slot (copied; it is this renderer's instance).
    void SetMaterial(const Material& value);
    [[nodiscard]] bool HasInstancedMaterial() const { return instanced; }

protected:
    Renderer() = default;

private:
    std::vector<std::shared_ptr<Material>> materials;
    bool instanced = false;
};

// A renderer of a static mesh (the mesh comes from the object's MeshFilter).
class MeshRenderer final : public Renderer {};

// A renderer of a skinned mesh, which it holds itself.
class SkinnedMeshRenderer final : public Renderer {
public:
    Mesh sharedMesh;
};

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter final : public Component {
public:
    Mesh sharedMesh;
    // Same as sharedMesh (meshes are names here, so no copy is needed).
    [[nodiscard]] const Mesh& mesh() const { return sharedMesh; }
    void SetMesh(Mesh value) { sharedMesh = std::move(value); }
};

}  // namespace engine
