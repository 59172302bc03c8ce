#pragma once

#include <string>

#include <glm/glm.hpp>

#include "battle/BloodFXDelayer.h"
#include "content/effects/EffectsContent.h"
#include "content/hazards/HazardsContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "runner/AllyStatus.h"
#include "tests/support/CrowdFixture.h"

namespace testing_support {

// The crowd scene with the hazards' and bullets' layers, the hazard templates and the blood limiter
// on the game-state object. The hero exists once `Begin` has run.
class HazardTest : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        content::effects::ConfigureBulletLayers();
        content::hazards::ConfigureHazardLayers();
        content::hazards::RegisterHazardTemplates();
        delayer = master->gameObject().AddComponent<BloodFXDelayer>();
    }

    // The first frame: the hero is created (the run itself is not started, so the crowd stands).
    void Begin() { StepFrames(1); }

    // A box trigger of 2 units at `position` on `layer`, tagged `tag`, under `parent` when given.
    engine::GameObject* Part(const std::string& name, const glm::vec3& position, std::string_view tag,
                             int layer = content::hazards::kObstacleLayer,
                             engine::Transform* parent = nullptr) {
        engine::GameObject* part = Create(name.c_str(), parent);
        part->transform().SetPosition(position);
        part->SetTag(std::string(tag));
        part->SetLayer(layer);
        auto* box = part->AddComponent<engine::BoxCollider>();
        box->size = {2, 2, 2};
        box->center = {0, 1, 0};
        box->isTrigger = true;
        return part;
    }

    [[nodiscard]] static AllyStatus* Status(engine::GameObject* soldier) {
        return soldier ? soldier->GetComponent<AllyStatus>() : nullptr;
    }

    BloodFXDelayer* delayer = nullptr;
};

}  // namespace testing_support
