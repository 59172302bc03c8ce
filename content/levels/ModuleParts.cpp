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

void AddSoldiers(engine::Scene& scene, engine::GameObject& root, const StraightModuleSpec& spec) {
    if (spec.neutralSoldiers <= 0) return;
    engine::GameObject* group = AddAnchor(scene, root, "NeutralSoldiers", {0, 0, 0});
    for (int i = 0; i < spec.neutralSoldiers; ++i) {
        const int row = i / kSoldiersPerRow;
        const int column = i % kSoldiersPerRow;
        const float x = (static_cast<float>(column) - (kSoldiersPerRow - 1) / 2.0f) * kSoldierSpacing;
        const float z = static_cast<float>(row) * kSoldierSpacing - spec.length / 4.0f;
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

engine::GameObject* BuildStraightModule(engine::Scene& scene, const StraightModuleSpec& spec) {
    engine::GameObject* root = scene.CreateGameObject(spec.path.substr(spec.path.rfind('/') + 1));
    auto* model = root->AddComponent<ItemMapModel>();
    model->type = spec.type;
    model->length = spec.length;
    model->hardlevel = spec.hardlevel;
    model->isUse4StartLevel = spec.isUse4StartLevel;
    model->isOverBegin = spec.isOverBegin;
    model->isEmptyEnd = spec.isEmptyEnd;
    model->posStart = spec.posStart;
    model->numAlly = spec.neutralSoldiers;
    model->pathRes = spec.path;
    engine::GameObject* path = AddAnchor(scene, *root, "Path", {0, 0, 0});
    path->transform().SetLocalScale({Utilities::RUNNING_PATH_WIDTH, 1.0f, spec.length});
    path->SetTag(std::string(Utilities::TERRAIN_TAG));
    AddSoldiers(scene, *root, spec);
    for (const PropAnchor& prop : spec.props)
        AddAnchor(scene, *root, prop.name, prop.localPosition);
    if (spec.hasItemAnchor)
        model->itemAnchor = AddAnchor(scene, *root, "ItemAnchor", {0, 1, spec.length / 4.0f});
    return root;
}

void RegisterStraightModule(const StraightModuleSpec& spec) {
    engine::TemplateRegistry::Register(
        spec.path, [spec](engine::Scene& scene) { return BuildStraightModule(scene, spec); });
}

}  // namespace content
