/*
 * Wraps the registered template of each fixed map in a new one that builds the map as before and
 * then walks its direct children, the parts, to turn bare anchors into soldiers and jump pads.
 * Dressing therefore happens on each copy, not on a shared map.
 */
#include "content/scene/FixedMapDressing.h"

#include <string>
#include <vector>

#include "content/crowd/CrowdContent.h"
#include "content/levels/LevelContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "runner/AllyStatus.h"

namespace content {

namespace {

// One part of a fixed map: its soldier anchors and its jump pad.
void DressPart(engine::Scene& scene, engine::GameObject& part) {
    // The loop runs over a local list, so objects added while dressing do not disturb it.
    const std::vector<engine::Transform*> children = part.transform().Children();
    for (engine::Transform* child : children) {
        engine::GameObject& anchor = child->gameObject();
        if (anchor.name().starts_with("NeutralSoldier_") && !anchor.GetComponent<AllyStatus>())
            crowd::BuildNeutralSoldier(scene, anchor);
    }
    engine::Transform* pad = part.transform().Find("JumpPad");
    // A pad that has children counts as dressed.
    if (pad && pad->Children().empty()) crowd::DressModule(scene, part);
}

}  // namespace

void DressFixedMaps() {
    for (const std::string& path : LevelTemplatesCatalogue().fixedMaps) {
        const engine::Template original = engine::TemplateRegistry::Load(path);
        if (!original) continue;
        // The earlier template is captured by value. Looking the path up inside the builder would
        // find this wrapper again and never end.
        engine::TemplateRegistry::Register(path, [original](engine::Scene& scene) -> engine::GameObject* {
            engine::GameObject* map = original.Build(scene);
            if (!map) return nullptr;
            const std::vector<engine::Transform*> parts = map->transform().Children();
            for (engine::Transform* part : parts)
                DressPart(scene, part->gameObject());
            return map;
        });
    }
}

}  // namespace content
