// The castle battle's parts on every castle template. The castle's origin is the end of the track and
// the approach runs along its +z axis: detectors at z 2 and 12, the allies' formation from z 16, the
// enemies' from z 30, the trooper line at z 40, the gate at z 48 and the keep at z 60.
#include <string>
#include <vector>

#include "battle/BattleController.h"
#include "battle/EndgameDetector.h"
#include "content/battle/BattleContent.h"
#include "content/crowd/CrowdContent.h"
#include "content/levels/LevelContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

namespace content::battle {

namespace {

// Where each part stands when the template lacks it (castle-local).
struct Part {
    // Serves both as the key to look for under the root and as the name of the part when it has to
    // be created.
    std::string_view name;
    glm::vec3 localPosition;
};
constexpr Part kPreBattlePart{kPreBattleDetector, {0, 0, 2}};
constexpr Part kBattlePart{kBattleDetector, {0, 0, 12}};
constexpr Part kAlliesPart{kAlliesAnchor, {0, 0, 16}};
constexpr Part kEnemiesPart{kEnemiesAnchor, {0, 0, 30}};
constexpr Part kLeftPart{kLeftSpawner, {-8, 0, 40}};
constexpr Part kRightPart{kRightSpawner, {8, 0, 40}};
constexpr Part kGatePart{kGate, {0, 0, 48}};
constexpr Part kKeepPart{kKeep, {0, 0, 60}};
// Sits 1.5 above the foot of the gate, which stands at the same x and z.
constexpr Part kGateAim{"GateAnchor", {0, 1.5f, 48}};
constexpr Part kGatePath0{"GatePath0", {0, 0, 48}};
// The path leads 6 units further in, from the gate at z 48 to z 54, short of the keep at z 60.
constexpr Part kGatePath1{"GatePath1", {0, 0, 54}};
constexpr Part kKingSpawn{"KingSpawnAnchor", {0, 8, 58}};
// Level with the king's anchor at height 8, but 3 units nearer to the approach.
constexpr Part kHeroDance{"HeroDanceAnchor", {0, 8, 55}};
constexpr Part kGateBlast{"GateExplosion", {0, 2, 48}};
constexpr Part kVictory{"WinningEffect", {0, 12, 60}};

// A detector spans the track (16 wide) and stands 4 high.
const glm::vec3 kDetectorSize{16.0f, 4.0f, 1.0f};

// Looks for the part by name and creates it only when it is lacking. A part that the template
// already has keeps its own position, so localPosition is just a fallback.
engine::GameObject& Find(engine::Scene& scene, engine::GameObject& root, const Part& part) {
    if (engine::Transform* found = root.transform().Find(part.name)) return found->gameObject();
    engine::GameObject* made = scene.CreateGameObject(std::string(part.name), &root.transform());
    made->transform().SetLocalPosition(part.localPosition);
    return *made;
}

void AddDetector(engine::GameObject& object, bool first, engine::GameObject& alliesAnchor) {
    object.SetLayer(content::crowd::kTrackTriggerLayer);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->size = kDetectorSize;
    // Half the height of 4 lifts the box so that it spans y 0 to 4 instead of sinking halfway into
    // the ground.
    box->center = {0.0f, kDetectorSize.y * 0.5f, 0.0f};
    box->isTrigger = true;
    auto* detector = object.AddComponent<EndgameDetector>();
    // The two flags are always opposites, so a detector starts either the pre-battle or the
    // battle, not both.
    detector->prebattleTrigger = first;
    detector->battleTrigger = !first;
    detector->allyCrowdAnchor = &alliesAnchor;
}

// The duration is both the emitting time and each particle's lifetime. The gate blast at 1.5 emits
// about 90 particles, and the last of them fade around 3 seconds after the start.
void AddEffect(engine::GameObject& object, float duration) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    particles->main.duration = duration;
    particles->main.startLifetime = duration;
    particles->emission.rateOverTime = 60.0f;
}

}  // namespace

void DressCastle(engine::Scene& scene, engine::GameObject& root) {
    auto* battle = root.GetComponent<BattleController>();
    if (!battle) {
        engine::Log::Debug("battle content: castle '" + root.name() + "' has no castle battle");
        return;
    }
    // The detectors double as the mark of a dressed castle. Without this check a second pass would
    // add another collider and detector to the same objects.
    if (root.GetComponentInChildren<EndgameDetector>(true)) return;
    RegisterBattleTemplates();
    engine::Scene::ConstructionScope scope(scene);

    // Fetched before the detectors, because both of them keep a pointer to this anchor.
    engine::GameObject& allies = Find(scene, root, kAlliesPart);
    AddDetector(Find(scene, root, kPreBattlePart), true, allies);
    AddDetector(Find(scene, root, kBattlePart), false, allies);
    battle->deployingAlliesAnchor = &allies;
    battle->deployingEnemiesAnchor = &Find(scene, root, kEnemiesPart);
    battle->leftSpawner = &Find(scene, root, kLeftPart);
    battle->rightSpawner = &Find(scene, root, kRightPart);
    battle->gate = &Find(scene, root, kGatePart);
    // No field refers to the keep, so the call is made only to ensure that it exists.
    Find(scene, root, kKeepPart);
    battle->gateAnchor = &Find(scene, root, kGateAim);
    // The order is the direction of the path: the gate first, then the point behind it.
    battle->gatePath = {&Find(scene, root, kGatePath0), &Find(scene, root, kGatePath1)};
    battle->kingSpawnAnchor = &Find(scene, root, kKingSpawn);
    battle->heroDanceAnchor = &Find(scene, root, kHeroDance);
    engine::GameObject& blast = Find(scene, root, kGateBlast);
    AddEffect(blast, 1.5f);
    battle->gateExplosion = &blast;
    engine::GameObject& victory = Find(scene, root, kVictory);
    AddEffect(victory, 3.0f);
    battle->winningEffect = &victory;
    battle->bossPrefab = engine::TemplateRegistry::Load(kBossPath);
}

void DressCastleTemplates() {
    content::crowd::ConfigureCrowdLayers();
    ConfigureBattleLayers();
    RegisterBattleTemplates();
    for (const std::string& path : LevelTemplatesCatalogue().castles) {
        // The template is loaded before its path is registered again, and the new factory holds
        // this copy. Looking the path up inside the factory would find the factory itself and
        // never end.
        const engine::Template original = engine::TemplateRegistry::Load(path);
        // A catalogue path with no template behind it is skipped, so no wrapper is registered for
        // it.
        if (!original) continue;
        engine::TemplateRegistry::Register(path, [original](engine::Scene& scene) -> engine::GameObject* {
            engine::GameObject* castle = original.Build(scene);
            // A failed build is passed on as null. If this function runs twice the wrappers nest,
            // but the outer one finds the detectors in place and changes nothing.
            if (castle) DressCastle(scene, *castle);
            return castle;
        });
    }
}

}  // namespace content::battle
