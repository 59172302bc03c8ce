#include "content/levels/ModuleParts.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace content {

namespace {

// Neutral soldiers stand in rows of this many across the path, this far apart.
constexpr int kSoldiersPerRow = 4;
constexpr float kSoldierSpacing = 2.0f;
// The rows keep this far along the path from every obstacle of their module: a hazard's moving part
// reaches at most 1.5 units along the path from its anchor, a soldier 0.5, and a unit to spare.
constexpr float kObstacleClearance = 3.0f;
// Steps in which the rows are moved along the module until they are clear.
constexpr float kRowShiftStep = 0.5f;

// Where the first row stands along the module: a quarter of its length in from its entry, or else the
// nearest place, towards the entry first, where no row stands within reach of the module's obstacles
// (soldiers placed in a saw's or an axe's sweep would die before the crowd comes by).
float FirstRowAlong(const StraightModuleSpec& layout) {
    const int rows = (layout.neutralSoldiers + kSoldiersPerRow - 1) / kSoldiersPerRow;
    const float depth = static_cast<float>(rows - 1) * kSoldierSpacing;
    const float preferred = -layout.length / 4.0f;
    const float lowest = -layout.length / 2.0f + kSoldierSpacing / 2.0f;
    const float highest = layout.length / 2.0f - kSoldierSpacing / 2.0f - depth;
    const auto clear = [&](float first) {
        for (const PropAnchor& prop : layout.props) {
            const float along = prop.localPosition.z;
            if (prop.name.starts_with("Obstacle_") && along > first - kObstacleClearance &&
                along < first + depth + kObstacleClearance)
                return false;
        }
        return true;
    };
    for (float shift = 0.0f; shift <= layout.length; shift += kRowShiftStep) {
        if (preferred - shift >= lowest && clear(preferred - shift)) return preferred - shift;
        if (preferred + shift <= highest && clear(preferred + shift)) return preferred + shift;
    }
    return preferred;
}

void AddSoldiers(engine::Scene& scene, engine::GameObject& root, const StraightModuleSpec& layout) {
    if (layout.neutralSoldiers <= 0) return;
    engine::GameObject* group = AddAnchor(scene, root, "NeutralSoldiers", {0, 0, 0});
    const float firstRow = FirstRowAlong(layout);
    for (int i = 0; i < layout.neutralSoldiers; ++i) {
        const int row = i / kSoldiersPerRow;
        const int column = i % kSoldiersPerRow;
        const float x = (static_cast<float>(column) - (kSoldiersPerRow - 1) / 2.0f) * kSoldierSpacing;
        const float z = static_cast<float>(row) * kSoldierSpacing + firstRow;
        engine::GameObject* soldier =
            AddAnchor(scene, *group, "NeutralSoldier_" + std::to_string(i), {x, 0, z});
        soldier->SetTag(std::string(Utilities::NEUTRAL_CHAR_TAG));
    }
}

}  // namespace

engine::GameObject* AddAnchor(engine::Scene& scene, engine::GameObject& parent, std::string_view name,
                              const glm::vec3& localPosition) {
    engine::GameObject* child = scene.CreateGameObject(std::string(name), &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

engine::GameObject* BuildStraightModule(engine::Scene& scene, const StraightModuleSpec& layout) {
    engine::GameObject* root = scene.CreateGameObject(layout.path.substr(layout.path.rfind('/') + 1));
    auto* model = root->AddComponent<ItemMapModel>();
    model->type = layout.type;
    model->length = layout.length;
    model->hardlevel = layout.hardlevel;
    model->isUse4StartLevel = layout.isUse4StartLevel;
    model->isOverBegin = layout.isOverBegin;
    model->isEmptyEnd = layout.isEmptyEnd;
    model->posStart = layout.posStart;
    model->numAlly = layout.neutralSoldiers;
    model->pathRes = layout.path;
    engine::GameObject* path = AddAnchor(scene, *root, "Path", {0, 0, 0});
    path->transform().SetLocalScale({Utilities::RUNNING_PATH_WIDTH, 1.0f, layout.length});
    path->SetTag(std::string(Utilities::TERRAIN_TAG));
    AddSoldiers(scene, *root, layout);
    for (const PropAnchor& prop : layout.props)
        AddAnchor(scene, *root, prop.name, prop.localPosition);
    if (layout.hasItemAnchor)
        model->itemAnchor = AddAnchor(scene, *root, "ItemAnchor", {0, 1, layout.length / 4.0f});
    return root;
}

void RegisterStraightModule(const StraightModuleSpec& layout) {
    engine::TemplateRegistry::Register(
        layout.path, [layout](engine::Scene& scene) { return BuildStraightModule(scene, layout); });
}

}  // namespace content
