/*
 * Supplies the update prompt in two halves: a template that builds the prompt on demand, and a
 * hidden canvas for it to appear on. Registering only stores BuildPopup under the SDK's prompt
 * path, so it has to come before the template is first loaded. BuildPopup adds the controller
 * before the buttons, because their callbacks refer to it.
 */
#include "content/scene/UpdatePopup.h"

#include <string>

#include <glm/glm.hpp>

#include "core/ButtonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/SDKManager.h"
#include "sdk/UpdateGameController.h"

namespace content {
namespace {

using engine::GameObject;

constexpr int kUpdateCanvasOrder = 100;

// Equal anchors make `size` the real size; anchors from {0, 0} to {1, 1} with a zero size fill the
// parent. A null `parent` makes a root object.
GameObject* Place(engine::Scene& scene, std::string name, GameObject* parent, glm::vec2 anchorMin,
                  glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    GameObject* object = scene.CreateGameObject(std::move(name), parent ? &parent->transform() : nullptr);
    auto& rect = engine::RectTransform::Of(*object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

engine::Text* Label(engine::Scene& scene, std::string name, GameObject& parent, glm::vec2 position,
                    std::string text) {
    GameObject* object =
        Place(scene, std::move(name), &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {600, 120});
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    // The label is 600 units wide even on a button of 300, so with raycasts on it would take taps
    // beside the button.
    label->SetRaycastTarget(false);
    return label;
}

GameObject* PressButton(engine::Scene& scene, std::string name, GameObject& parent, glm::vec2 position,
                        std::function<void(kalvo::sdk::UpdateGameController&)> action,
                        kalvo::sdk::UpdateGameController& controller) {
    // `name` is copied, not moved, because the label below shows it too.
    GameObject* button = Place(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {300, 110});
    button->AddComponent<engine::Image>()->SetSprite("ui_button");
    auto* press = button->AddComponent<ButtonController>();
    // The controller is looked up at tap time, so a tap after it is gone does nothing.
    press->CallFunc = [prompt = engine::Ref<kalvo::sdk::UpdateGameController>(&controller), action] {
        if (auto* live = prompt.Get()) action(*live);
    };
    Label(scene, "Label", *button, {0, 0}, name);
    return button;
}

GameObject* BuildPopup(engine::Scene& scene) {
    GameObject* popup = Place(scene, "PopupUpdate", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* dim = popup->AddComponent<engine::Image>();
    dim->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    auto* controller = popup->AddComponent<kalvo::sdk::UpdateGameController>();
    controller->txtTitle = Label(scene, "txtTitle", *popup, {0, 300}, "A new version is out");
    controller->txtDes = Label(scene, "txtDes", *popup, {0, 120}, "Update to play the latest levels.");
    PressButton(
        scene, "btUpdate", *popup, {0, -120}, [](auto& prompt) { prompt.onClickUpdate(); }, *controller);
    // Stored in the controller, unlike btUpdate, so the controller can reach the close button
    // itself.
    controller->btClose = PressButton(
        scene, "btClose", *popup, {0, -280}, [](auto& prompt) { prompt.onclickClose(); }, *controller);
    return popup;
}

}  // namespace

void RegisterUpdatePopup() {
    engine::TemplateRegistry::Register(std::string(kalvo::sdk::SDKManager::kUpdatePromptPath), BuildPopup);
}

GameObject* CreateUpdateCanvas(engine::Scene& scene) {
    GameObject* canvas = scene.CreateGameObject("CanvasUpdate");
    auto* root = canvas->AddComponent<engine::Canvas>();
    root->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    // Above every screen of the game: the prompt takes the taps while it is up.
    root->SetSortingOrder(kUpdateCanvasOrder);
    // Called for its effect, not its result: it gives the canvas the rectangle that its children's
    // anchors are measured against.
    engine::RectTransform::Of(*canvas);
    canvas->SetActive(false);
    return canvas;
}

}  // namespace content
