// The scenery tile templates: strips of landscape beside the path, each dressing one side of a
// 25-unit stretch.
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "content/scenery/SceneryContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"

namespace content::scenery {

namespace {

// The landscape starts just outside the fence on the right of the path.
constexpr float kPathEdge = Utilities::RUNNING_PATH_WIDTH * 0.5f + Utilities::PATH_FENCE_WIDTH;

// One drawn part of a tile: its mesh, the shared material it renders with, and its local pose.
struct TilePart {
    // Becomes the name of the child object, which is why repeated parts are numbered.
    std::string_view name;
    std::string_view mesh;
    // Looked up by name in the shared library, so parts naming the same material render with one
    // instance, across tiles too.
    std::string_view material;
    // Relative to the tile: x counts from the middle of the path, hence the `kPathEdge` term, and
    // z runs along the path with 0 at the middle of the tile.
    glm::vec3 position;
    glm::vec3 scale;
};

// The name and mesh views are copied into strings here, so `part` may be a temporary, as it is for
// the ground and the platform in BuildTile.
engine::GameObject* AddPart(engine::Scene& scene, engine::GameObject& tile, const TilePart& part) {
    engine::GameObject* object = scene.CreateGameObject(std::string(part.name), &tile.transform());
    object->transform().SetLocalPosition(part.position);
    object->transform().SetLocalScale(part.scale);
    object->AddComponent<engine::MeshFilter>()->SetMesh({std::string(part.mesh)});
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::MaterialLibrary::Shared(part.material));
    return object;
}

// Every tile has the ground strip and the raised platform along the fence; the rest is its own.
engine::GameObject* BuildTile(engine::Scene& scene, std::string_view name,
                              std::initializer_list<TilePart> parts) {
    // Created without a parent; the tile is the root of what the template builder returns.
    engine::GameObject* tile = scene.CreateGameObject(std::string(name));
    // Both strips are centred on z = 0, so a tile covers z from -12.5 to 12.5 and its own parts
    // should stay within that range to avoid reaching into the neighbouring stretch.
    const float tileLength = 25.0f;
    // The centre lies half the width outside the edge: 20 - 40 / 2 = 0, so the strip begins
    // exactly at `kPathEdge`. Changing the width means moving the centre too.
    AddPart(scene, *tile,
            {"Ground",
             "Plane",
             kMainEnvironmentMaterial,
             {kPathEdge + 20.0f, -0.5f, 0.0f},
             {40.0f, 1.0f, tileLength}});
    // The same rule at a smaller size: 1.5 - 3 / 2 = 0 across, and 0.25 - 0.5 / 2 = 0 in height,
    // so the box stands on y = 0 and rises to 0.5.
    AddPart(scene, *tile,
            {"Platform",
             "Cube",
             kPlatformEnvironmentMaterial,
             {kPathEdge + 1.5f, 0.25f, 0.0f},
             {3.0f, 0.5f, tileLength}});
    for (const TilePart& part : parts)
        AddPart(scene, *tile, part);
    return tile;
}

engine::GameObject* BuildMeadow(engine::Scene& scene) {
    return BuildTile(
        scene, "SceneryTile_Meadow",
        {{"Bush_0", "Bush", kSubEnvironmentMaterial, {kPathEdge + 6.0f, 0.0f, -8.0f}, glm::vec3(1.5f)},
         {"Bush_1", "Bush", kSubEnvironmentMaterial, {kPathEdge + 11.0f, 0.0f, 5.0f}, glm::vec3(2.0f)}});
}

engine::GameObject* BuildForest(engine::Scene& scene) {
    return BuildTile(
        scene, "SceneryTile_Forest",
        {{"Tree_0", "PineTree", kSubEnvironmentMaterial, {kPathEdge + 5.0f, 0.0f, -9.0f}, glm::vec3(2.5f)},
         {"Tree_1", "PineTree", kSubEnvironmentMaterial, {kPathEdge + 9.0f, 0.0f, 0.0f}, glm::vec3(3.0f)},
         {"Tree_2", "PineTree", kSubEnvironmentMaterial, {kPathEdge + 6.5f, 0.0f, 8.5f}, glm::vec3(2.2f)}});
}

// The cliff takes the main material, like the ground, so the two change colour together. At 24
// units long it ends 0.5 short of the tile at both ends.
engine::GameObject* BuildRocks(engine::Scene& scene) {
    return BuildTile(
        scene, "SceneryTile_Rocks",
        {{"Rock_0", "Rock", kSubEnvironmentMaterial, {kPathEdge + 7.0f, 0.0f, -4.0f}, glm::vec3(3.0f)},
         {"Cliff", "Cliff", kMainEnvironmentMaterial, {kPathEdge + 18.0f, 0.0f, 0.0f}, {6.0f, 8.0f, 24.0f}}});
}

// The fence stands 4 units from the edge, just beyond the platform's outer side at 3, and the
// house lies behind it at 9.
engine::GameObject* BuildVillage(engine::Scene& scene) {
    return BuildTile(
        scene, "SceneryTile_Village",
        {{"House", "House", kSubEnvironmentMaterial, {kPathEdge + 9.0f, 0.0f, -3.0f}, glm::vec3(2.0f)},
         {"Fence",
          "WoodFence",
          kPlatformEnvironmentMaterial,
          {kPathEdge + 4.0f, 0.0f, 0.0f},
          {1.0f, 1.0f, 20.0f}}});
}

}  // namespace

// Builders are tied to paths by position alone. CreateScenery loads every entry of `kTilePaths`,
// so a path added there needs a line here, and reordering the array changes which tile a path
// yields.
void RegisterSceneryTemplates() {
    using engine::TemplateRegistry;
    TemplateRegistry::Register(std::string(kTilePaths[0]), BuildMeadow);
    TemplateRegistry::Register(std::string(kTilePaths[1]), BuildForest);
    TemplateRegistry::Register(std::string(kTilePaths[2]), BuildRocks);
    TemplateRegistry::Register(std::string(kTilePaths[3]), BuildVillage);
}

}  // namespace content::scenery
