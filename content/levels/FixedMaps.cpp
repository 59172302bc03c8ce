// The fixed maps of the first levels: one whole map per template, its straight parts as direct
// children (each with its own ItemMapModel and pickup anchor) laid from the map's start at the
// template's origin, and an "ItemAnchor" child.
#include <string>
#include <vector>

#include "content/levels/LevelFamilies.h"
#include "content/levels/ModuleParts.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace content::level_families {

namespace {

// RegisterFixedMaps fills this by position, so the order name, type, length, soldiers has to match
// the rows of its table.
struct FixedPart {
    std::string name;
    Map_item_type type = Map_item_type::Module;
    float length = 25.0f;
    int soldiers = 0;
};

// Also filled by position. A row that stops after its parts, as Level1 and Level2 do, keeps
// castlePosFixed false and castleGap 0.
struct FixedMapSpec {
    std::string path;
    std::vector<FixedPart> parts;
    // The castle stands this far past the end of the map, facing the crowd, when set.
    bool castlePosFixed = false;
    float castleGap = 0.0f;
};

engine::GameObject* BuildFixedMap(engine::Scene& scene, const FixedMapSpec& spec) {
    // The object takes the last path segment: "Modules/Fixed/Level1" gives "Level1". A path
    // without a slash is kept whole, since npos + 1 wraps to 0.
    engine::GameObject* root = scene.CreateGameObject(spec.path.substr(spec.path.rfind('/') + 1));
    auto* model = root->AddComponent<ItemMapModel>();
    model->type = Map_item_type::Module;
    model->isUse4StartLevel = true;
    model->pathRes = spec.path;
    // Where the next part starts. Parts are placed by their centre, so Level1 (37.5, 50, 37.5)
    // puts them at 18.75, 62.5 and 106.25.
    float along = 0.0f;
    for (const FixedPart& part : spec.parts) {
        engine::GameObject* piece = AddAnchor(scene, *root, part.name, {0, 0, along + part.length / 2.0f});
        auto* pieceModel = piece->AddComponent<ItemMapModel>();
        pieceModel->type = part.type;
        pieceModel->length = part.length;
        pieceModel->numAlly = part.soldiers;
        pieceModel->isUse4StartLevel = true;
        pieceModel->pathRes = spec.path;
        AddAnchor(scene, *piece, "Path", {0, 0, 0})->SetTag(std::string(Utilities::TERRAIN_TAG));
        if (part.type == Map_item_type::Jumping)
            AddAnchor(scene, *piece, "JumpPad", {0, 0, -part.length / 8.0f});
        // Rows of four at x -3, -1, 1 and 3, with rows 2 apart through the integer division: six
        // soldiers make a full row at z 0 and two more at z 2.
        for (int i = 0; i < part.soldiers; ++i)
            AddAnchor(scene, *piece, "NeutralSoldier_" + std::to_string(i),
                      {2.0f * (i % 4) - 3.0f, 0, 2.0f * (i / 4)});
        pieceModel->itemAnchor = AddAnchor(scene, *piece, "PickupAnchor", {0, 1, part.length / 4.0f});
        along += part.length;
    }
    // Only after the loop does along hold the whole length. Level3 adds up to 150, so its castle
    // position is 156.25; the position is written even when castlePosFixed is false.
    model->length = along;
    model->itemAnchor = AddAnchor(scene, *root, "ItemAnchor", {0, 1, along / 2.0f});
    model->castlePosFixed = spec.castlePosFixed;
    model->castlePos = {0, 0, along + spec.castleGap};
    return root;
}

}  // namespace

void RegisterFixedMaps(LevelCatalogue& catalogue) {
    const std::vector<FixedMapSpec> maps = {
        {"Modules/Fixed/Level1",
         {{"Gather", Map_item_type::Module, 37.5f, 8},
          {"Straight", Map_item_type::Module, 50.0f, 4},
          {"Gather2", Map_item_type::Module, 37.5f, 6}}},
        {"Modules/Fixed/Level2",
         {{"Gather", Map_item_type::Module, 37.5f, 8},
          {"Jump", Map_item_type::Jumping, 25.0f, 0},
          {"Wall", Map_item_type::Module, 37.5f, 6},
          {"Gather2", Map_item_type::Module, 37.5f, 6}}},
        {"Modules/Fixed/Level3",
         {{"Gather", Map_item_type::Module, 37.5f, 10},
          {"Saws", Map_item_type::Module, 50.0f, 6},
          {"Jump", Map_item_type::Jumping, 37.5f, 4},
          {"Gather2", Map_item_type::Module, 25.0f, 8}},
         true,
         6.25f},
    };
    for (const FixedMapSpec& spec : maps) {
        // The factory captures its own copy of the spec, because maps is gone by the time a
        // template is built.
        engine::TemplateRegistry::Register(
            spec.path, [spec](engine::Scene& scene) { return BuildFixedMap(scene, spec); });
        catalogue.fixedMaps.push_back(spec.path);
    }
}

}  // namespace content::level_families
