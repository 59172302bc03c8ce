#include "content/scene/UiParts.h"

#include "core/ButtonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui_parts {

using engine::GameObject;
using engine::Scene;

// A rectangle placed at `anchor` (fractions of the parent) offset by `position`.
GameObject* Rect(Scene& scene, std::string_view name, GameObject& parent, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size) {
    GameObject* object = scene.CreateGameObject(std::string(name), &parent.transform());
    auto& rect = engine::RectTransform::Of(*object);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

// A rectangle spanning the whole parent.
GameObject* Stretch(Scene& scene, std::string_view name, GameObject& parent) {
    GameObject* object = scene.CreateGameObject(std::string(name), &parent.transform());
    auto& rect = engine::RectTransform::Of(*object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return object;
}

// A picture that the finger passes through.
engine::Image* Picture(GameObject& object, std::string sprite) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetRaycastTarget(false);
    return image;
}

// A caption that the finger passes through.
engine::Text* Caption(Scene& scene, std::string_view name, GameObject& parent, std::string text,
                      glm::vec2 anchor, glm::vec2 position) {
    GameObject* object = Rect(scene, name, parent, anchor, position, {400.0f, 80.0f});
    auto* caption = object->AddComponent<engine::Text>();
    caption->SetText(std::move(text));
    caption->SetRaycastTarget(false);
    return caption;
}

// A press button: an image the finger hits, the press button and a caption as its second child
// (after an icon as first child), as the settings and upgrade buttons expect.
GameObject* Button(Scene& scene, std::string_view name, GameObject& parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size) {
    GameObject* button = Rect(scene, name, parent, anchor, position, size);
    button->AddComponent<engine::Image>()->SetSprite("ui_button");
    button->AddComponent<ButtonController>();
    Picture(*Rect(scene, "Icon", *button, {0.2f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}));
    Caption(scene, "Label", *button, std::string(name));
    return button;
}

// A panel over the whole screen; with `modal`, a dim background that takes the taps meant for what
// lies below. Hidden until the screen switcher shows it.
GameObject* Panel(Scene& scene, std::string_view name, GameObject& parent, bool modal) {
    GameObject* panel = Stretch(scene, name, parent);
    if (modal) {
        auto* background = Stretch(scene, "Background", *panel)->AddComponent<engine::Image>();
        background->SetColor(kDim);
    }
    panel->SetActive(false);
    return panel;
}

GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

}  // namespace content::ui_parts
