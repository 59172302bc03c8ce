#include "content/scene/UiParts.h"

#include "content/scene/Panels.h"
#include "core/ButtonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/TextMutil.h"

namespace content::ui_parts {

using engine::GameObject;
using engine::Scene;
using namespace content::panels;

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

// Binds a caption to the string-table key `key`, in capitals; the table's text replaces the
// placeholder when the caption is first shown and whenever the language changes.
engine::Text* Localised(engine::Text* text, std::string_view key) {
    auto* binding = text->gameObject().AddComponent<TextMutil>();
    binding->key = std::string(key);
    binding->stateCap = StateCapText::AllCap;
    return text;
}

// The string-table key of a button's caption, by the button's name; none for buttons whose picture
// says it all (chests) or whose caption the game writes (the attack button's chances).
std::string_view ButtonKey(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
        {"settingButton", "_settings"},
        {"noADsButton", "_noads"},
        {"btRestore", "_restore"},
        {"packWeaponBtn", "_weapon_pack"},
        {"openShopBtn", "_shop"},
        {"openBuildingBtn", "_base"},
        {"attackOtherPlayerBtn", "_attack"},
        {"upgradeATKbutton", "_power"},
        {"upgradeDEFbutton", "_armor"},
        {"upgradeCoinHavest", "_income"},
        {"btnSpawnAlly", "_spawn"},
        {kWatchAdsButton, "_watch_ad"},
        {"WatchAds", "_watch_ad"},
        {kSkipButton, "_nothanks"},
        {kContinueButton, "_continue"},
        {kBackButton, "_back"},
        {kCloseButton, "_close"},
        {"getMoreKeysButton", "_get_keys"},
        {"rattingButton", "_rate_us"},
        {"closePopupConnectionBtn", "_close"},
        {"closeNotif", "_close"},
        {"buyButton", "_buy"},
        {"submitButton", "_submit"},
    };
    for (const auto& [button, key] : kKeys)
        if (button == name) return key;
    return {};
}

// A press button: an image the finger hits, the press button and a caption as its second child
// (after an icon as first child), as the settings and upgrade buttons expect.
GameObject* Button(Scene& scene, std::string_view name, GameObject& parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size) {
    GameObject* button = Rect(scene, name, parent, anchor, position, size);
    button->AddComponent<engine::Image>()->SetSprite("ui_button");
    button->AddComponent<ButtonController>();
    Picture(*Rect(scene, "Icon", *button, {0.2f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}));
    engine::Text* caption = Caption(scene, "Label", *button, "");
    if (const std::string_view key = ButtonKey(name); !key.empty()) Localised(caption, key);
    return button;
}

// A caption whose text the game writes itself (a result label, a switch's state): it keeps no key.
GameObject* WrittenByTheGame(GameObject* button) {
    if (auto* binding = button->GetComponentInChildren<TextMutil>(true)) binding->key.clear();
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
