// The crowd's parts on the level modules: neutral soldiers, turning detectors, jump and boost pads
// and floor buttons, hung on the anchors that the module templates carry.
#include <string>
#include <string_view>
#include <vector>

#include "content/crowd/CrowdContent.h"
#include "content/levels/LevelContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "runner/BoostingTrigger.h"
#include "runner/ItemMapModel.h"
#include "runner/JumperTrigger.h"
#include "runner/TriggerButton.h"
#include "runner/TurningDetector.h"

namespace content::crowd {

namespace {

// Pads and detectors span the path and are this deep along the running direction.
constexpr float kPadDepth = 1.0f;
// In the object's local units; `AddPathTrigger` centres the box at half this height.
constexpr float kPadHeight = 4.0f;

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    return scene.CreateGameObject(std::move(name), &parent.transform());
}

// A box trigger across the path; `alongX` when the path runs along the x axis.
void AddPathTrigger(engine::GameObject& object, bool alongX, int layer) {
    // The layer goes on the object that holds the collider. For jump and boost pads that is the
    // "Pad" child, so the anchor keeps its own layer.
    object.SetLayer(layer);
    auto* box = object.AddComponent<engine::BoxCollider>();
    const float width = Utilities::RUNNING_PATH_WIDTH;
    // The thin side must follow the running direction and the wide side must span the path. A path
    // along x gives (1, 4, width), a path along z gives (width, 4, 1).
    box->size = alongX ? glm::vec3(kPadDepth, kPadHeight, width) : glm::vec3(width, kPadHeight, kPadDepth);
    // Lifts the box so that its bottom rests on the object's origin: 4 * 0.5 = 2, so it reaches
    // from y = 0 to y = 4.
    box->center = {0.0f, kPadHeight * 0.5f, 0.0f};
    box->isTrigger = true;
}

// The trigger and the detector go on the anchor, but the model and the two path anchors are looked
// up on the module, which is why both objects are passed in. A missing model or child doesn't stop
// the dressing: the detector then gets a null pointer in that field.
void DressTurn(engine::GameObject& module, engine::GameObject& anchor) {
    auto* model = module.GetComponent<ItemMapModel>();
    engine::Transform* pivot = module.transform().Find("RotationAnchor");
    engine::Transform* exit = module.transform().Find("NewRunningPathAnchor");
    // A module without a model is treated as running along z. With a model, a `fromDirection` of
    // (1, 0, 0) or (-1, 0, 0) gives true and (0, 0, 1) gives false; the test is exact, so even a
    // tiny x component counts as along x.
    const bool alongX = model && model->fromDirection.x != 0.0f;
    AddPathTrigger(anchor, alongX, kTrackTriggerLayer);
    auto* detector = anchor.AddComponent<TurningDetector>();
    detector->moduleData = model;
    detector->rotationAnchor = pivot ? &pivot->gameObject() : nullptr;
    detector->newRunningPathAnchor = exit ? &exit->gameObject() : nullptr;
}

// The trigger sits on a child of the anchor. Passing false for `alongX` fixes the thin side to the
// pad's local z axis, so the anchor's z has to point along the path.
void DressJumpPad(engine::Scene& scene, engine::GameObject& anchor) {
    engine::GameObject* pad = Child(scene, anchor, "Pad");
    AddPathTrigger(*pad, false, kTrackTriggerLayer);
    pad->AddComponent<JumperTrigger>();
}

void DressBoostPad(engine::Scene& scene, engine::GameObject& anchor) {
    // Child 0 is the marker that the pad hides when it is taken.
    Child(scene, anchor, "Marker")->AddComponent<engine::MeshRenderer>();
    // Created after the marker so that the marker keeps child index 0; the order of these `Child`
    // calls matters.
    engine::GameObject* pad = Child(scene, anchor, "Pad");
    AddPathTrigger(*pad, false, kTrackTriggerLayer);
    auto* trigger = pad->AddComponent<BoostingTrigger>();
    engine::GameObject* effect = Child(scene, anchor, "GrabFX");
    // Starts inactive, so the effect stays hidden until something activates it through the pointer
    // stored in `grapFX`.
    effect->SetActive(false);
    trigger->grapFX = effect;
}

// The floor button's plate: up until "ButtonClicked" presses it down for good.
constexpr std::string_view kButtonController = "TriggerButton";

// Registers the clips and the controller on the first call; later calls find the controller in the
// table and just return its name. The returned view refers to a constant with static storage, so
// callers may keep it.
std::string_view ButtonController() {
    if (!engine::AnimatorControllerTable::Find(kButtonController)) {
        engine::AnimatorLayer layer;
        for (const char* state : {"Up", "Pressed"}) {
            engine::AnimationClip clip;
            // Clip names carry the controller's name as a prefix, giving "TriggerButton/Up" and
            // "TriggerButton/Pressed", while the states keep the bare names that `defaultState`
            // and the trigger entry refer to.
            clip.name = std::string(kButtonController) + "/" + state;
            clip.length = 0.25f;
            engine::AnimationClipTable::Register(clip);
            layer.states.push_back({state, clip.name, 1.0f, {}, std::nullopt});
        }
        layer.defaultState = "Up";
        // This is the layer's single trigger entry and there is none for the way back, so the
        // plate stays pressed.
        layer.triggers.push_back(
            {std::string(Utilities::BUTTON_CLICKED_TRIGGER), "Pressed", "Up", 0.0f, 0.0f});
        engine::AnimatorController controller;
        controller.name = std::string(kButtonController);
        // The parameter and the layer's trigger entry must have the same name, so both are made
        // from the same constant.
        controller.parameters.push_back(
            {std::string(Utilities::BUTTON_CLICKED_TRIGGER), engine::AnimatorParameterType::Trigger, 0.0f});
        controller.layers.push_back(std::move(layer));
        engine::AnimatorControllerTable::Register(std::move(controller));
    }
    return kButtonController;
}

void DressButton(engine::Scene& scene, engine::GameObject& anchor) {
    // `ButtonController` makes sure that the controller is in the table before its name reaches
    // the animator.
    anchor.AddComponent<engine::Animator>()->SetController(ButtonController());
    anchor.AddComponent<TriggerButton>();
    engine::GameObject* plate = Child(scene, anchor, "ButtonCollider");
    // The tag and the collider are on this child, while the animator and `TriggerButton` are on
    // the anchor. Code that meets the collider has to go up to the parent to reach the button.
    plate->SetTag(std::string(Utilities::TRIGGER_BUTTON_TAG));
    auto* box = plate->AddComponent<engine::BoxCollider>();
    box->size = {2.0f, 0.5f, 2.0f};
    box->isTrigger = true;
}

void DressSoldiers(engine::Scene& scene, engine::GameObject& group) {
    for (engine::Transform* child : group.transform().Children()) {
        // The underscore is part of the match: "NeutralSoldier_2" is built, "NeutralSoldier" is
        // skipped.
        if (child->gameObject().name().starts_with("NeutralSoldier_"))
            BuildNeutralSoldier(scene, child->gameObject());
    }
}

}  // namespace

// Looks at direct children and compares whole names, so a deeper anchor or one named "JumpPad2" is
// left as it is. Each call adds new parts, so a module should pass through here once.
void DressModule(engine::Scene& scene, engine::GameObject& module) {
    // Copy the child list first: dressing adds children.
    const std::vector<engine::Transform*> children = module.transform().Children();
    for (engine::Transform* child : children) {
        engine::GameObject& anchor = child->gameObject();
        const std::string& name = anchor.name();
        if (name == "NeutralSoldiers") {
            DressSoldiers(scene, anchor);
        } else if (name == "TurningDetector") {
            DressTurn(module, anchor);
        } else if (name == "JumpPad") {
            DressJumpPad(scene, anchor);
        } else if (name == "BoostPad") {
            DressBoostPad(scene, anchor);
        } else if (name == "TriggerButton") {
            DressButton(scene, anchor);
        }
    }
}

void DressLevelTemplates() {
    // Comes first because the dressing puts its triggers on the crowd's layers.
    ConfigureCrowdLayers();
    const LevelCatalogue& catalogue = LevelTemplatesCatalogue();
    std::vector<std::string> paths;
    for (const auto* list : {&catalogue.jumps, &catalogue.modules, &catalogue.speeds, &catalogue.turns})
        paths.insert(paths.end(), list->begin(), list->end());
    for (const std::string& path : paths) {
        // Must be loaded before the path is registered again below. The builder captures this
        // template by value; if it loaded the path while building, it would find itself and
        // recurse.
        const engine::Template original = engine::TemplateRegistry::Load(path);
        // A path that yields no template is skipped and nothing is registered for it.
        if (!original) continue;
        // Registering under the same path means that whoever loads a level module by its path gets
        // the dressed one without knowing about this step.
        engine::TemplateRegistry::Register(path, [original](engine::Scene& scene) -> engine::GameObject* {
            engine::GameObject* module = original.Build(scene);
            // A failed build is passed on to the caller as null, undressed.
            if (module) DressModule(scene, *module);
            return module;
        });
    }
}

}  // namespace content::crowd
