// The turn modules: quarter turns laid at their pivot without rotation, so their directions are
// absolute. Entries 0 and 1 turn left from +z and back, entries 2 and 3 right from +z and back.
#include <string>

#include <glm/glm.hpp>

#include "content/levels/LevelFamilies.h"
#include "content/levels/ModuleParts.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace content::level_families {

namespace {

struct TurnSpec {
    std::string path;
    glm::vec3 from;
    glm::vec3 to;
};

// Right-hand direction of a running direction on the ground plane.
glm::vec3 RightOf(const glm::vec3& direction) {
    return {direction.z, 0.0f, -direction.x};
}

// The module's root is its pivot, the centre of a square piece of path as wide as it is long. The
// centre member of the crowd enters the detector `TURNING_PATH_STANDARD_RADIUS` before the pivot and
// runs a quarter circle about the rotation anchor, which ends on the exit centre line the same
// distance past the pivot; the next straight's path anchor is the exit point.
engine::GameObject* BuildTurn(engine::Scene& scene, const TurnSpec& spec) {
    const float half = Utilities::TURNING_PATH_NEAR_PIVOT_OFFSET;
    const float radius = Utilities::TURNING_PATH_STANDARD_RADIUS;
    engine::GameObject* root = scene.CreateGameObject(spec.path.substr(spec.path.rfind('/') + 1));
    auto* model = root->AddComponent<ItemMapModel>();
    model->type = Map_item_type::Turning;
    model->fromDirection = spec.from;
    model->toDirection = spec.to;
    model->newRightDirection = RightOf(spec.to);
    model->inBoundToPivot = spec.from * half;
    model->pivotToOutBound = spec.to * half;
    model->length = 2.0f * half;
    model->isUse4StartLevel = true;
    model->pathRes = spec.path;
    AddAnchor(scene, *root, "Path", {0, 0, 0})->SetTag(std::string(Utilities::TERRAIN_TAG));
    AddAnchor(scene, *root, "TurningDetector", -spec.from * radius);
    AddAnchor(scene, *root, "RotationAnchor", (spec.to - spec.from) * radius);
    AddAnchor(scene, *root, "NewRunningPathAnchor", model->pivotToOutBound);
    return root;
}

}  // namespace

void RegisterTurnModules(LevelCatalogue& catalogue) {
    const glm::vec3 forward{0, 0, 1};
    const glm::vec3 left{-1, 0, 0};
    const glm::vec3 right{1, 0, 0};
    const TurnSpec turns[] = {
        {"Modules/Turn/LeftFromForward", forward, left},
        {"Modules/Turn/ForwardFromLeft", left, forward},
        {"Modules/Turn/RightFromForward", forward, right},
        {"Modules/Turn/ForwardFromRight", right, forward},
    };
    for (const TurnSpec& spec : turns) {
        engine::TemplateRegistry::Register(spec.path,
                                           [spec](engine::Scene& scene) { return BuildTurn(scene, spec); });
        catalogue.turns.push_back(spec.path);
    }
}

}  // namespace content::level_families
