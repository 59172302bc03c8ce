// The surprise gift and the chest room as UI objects, and the parts the reward panels share.
#include "content/scene/RewardPanels.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "content/scene/Panels.h"
#include "content/scene/UiParts.h"
#include "core/ButtonController.h"
#include "core/ChestController.h"
#include "core/ChestPanelController.h"
#include "core/GiftBoxController.h"
#include "core/ItemToUI.h"
#include "core/KeyDisplay.h"
#include "core/OutfitDraw.h"
#include "core/SurpriseGiftPanel.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::reward_panels {

namespace {

using engine::GameObject;
using engine::Scene;
using namespace content::ui_parts;
using namespace content::panels;

// Nine fills the 3 by 3 grid of BuildChest exactly. A tenth chest, index 9, would land at y = (1 -
// 3) * 300 = -600, outside the 900 by 900 holder.
constexpr int kChestCount = 9;

// A controller of one layer whose states play clips of the same names under `controller`.
struct ClipEntry {
    const char* state;
    float length;
    bool loop;
    const char* event;  // called at the clip's end, or null
};

// Does nothing when the controller name is already registered, so building a panel again reuses
// the first set of clips, and a different list under the same name is ignored. The list must not
// be empty, because its first entry is read for the default state.
void RegisterClips(std::string_view controllerName, std::initializer_list<ClipEntry> clips) {
    if (engine::AnimatorControllerTable::Find(controllerName)) return;
    engine::AnimatorLayer layer;
    for (const ClipEntry& entry : clips) {
        engine::AnimationClip clip;
        // Clips share one table, so the controller's name is put in front to keep equal state
        // names of different controllers apart. The state itself keeps its short name.
        clip.name = std::string(controllerName) + "/" + entry.state;
        clip.length = entry.length;
        clip.loop = entry.loop;
        // The event sits at the clip's full length, so "OpenBox" comes kGiftBoxOpenSeconds into
        // its clip, once the opening has played out.
        if (entry.event) clip.events.push_back({entry.length, entry.event, {}});
        engine::AnimationClipTable::Register(clip);
        layer.states.push_back({entry.state, clip.name, 1.0f, {}, std::nullopt});
    }
    // The order of the list matters here: the first entry is the state the animator starts in,
    // "GiftBox_Idle" for the gift and "Rotate" for the chests.
    layer.defaultState = clips.begin()->state;
    engine::AnimatorController controller;
    controller.name = std::string(controllerName);
    controller.layers.push_back(std::move(layer));
    engine::AnimatorControllerTable::Register(std::move(controller));
}

// Handed to the template in BuildChest as its builder, so it takes only the scene and leaves the
// coin without a parent.
GameObject* BuildCoinFX(Scene& scene) {
    GameObject* coin = scene.CreateGameObject("ChestCoin");
    engine::RectTransform::Of(*coin).SetSizeDelta({60.0f, 60.0f});
    coin->AddComponent<engine::Image>()->SetSprite("ui_coin");
    coin->AddComponent<ItemToUI>();
    return coin;
}

ChestController* BuildChest(Scene& scene, GameObject& holder, int index) {
    // Column is index % 3 and row is index / 3, both shifted to centre on the holder. Index 0
    // gives (-300, 300), index 4 gives (0, 0) and index 8 gives (300, -300). Cells are 300 apart
    // and chests 250 wide, which leaves a gap of 50.
    const glm::vec2 cell{static_cast<float>(index % 3 - 1) * 300.0f,
                         static_cast<float>(1 - index / 3) * 300.0f};
    GameObject* object = Rect(scene, "Chest" + std::to_string(index), holder, {0.5f, 0.5f}, cell, {250, 250});
    object->AddComponent<engine::Image>()->SetColor(kClear);
    auto* press = object->AddComponent<ButtonController>();
    auto* chest = object->AddComponent<ChestController>();
    // The press keeps a Ref and resolves it at each tap, so a tap that finds no chest behind it
    // does nothing.
    press->CallFunc = [self = engine::Ref<ChestController>(chest)] {
        if (ChestController* tapped = self.Get()) tapped->OnTap();
    };
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(kChestController);
    chest->anim = animator;
    GameObject* model = Stretch(scene, "Model", *object);
    Picture(*model, "chest_closed");
    chest->chest = model;
    // Only the closed model starts visible. The effect, the coins and the item are separate hidden
    // children, so each can be shown without touching the others.
    chest->OpenEffect = Hidden(Stretch(scene, "OpenEffect", *object));
    GameObject* coins = Hidden(Stretch(scene, "Reward", *object));
    Picture(*Rect(scene, "Coin", *coins, {0.5f, 0.6f}, {0, 0}, {80, 80}), "ui_coin");
    Caption(scene, "Amount", *coins, "0", {0.5f, 0.3f});
    chest->reward = coins;
    GameObject* item = Hidden(Stretch(scene, "Item", *object));
    // The outfit picture is hidden on its own as well as through its holder, so showing the item
    // alone does not reveal it.
    Hidden(&Picture(*Rect(scene, "Outfit", *item, {0.5f, 0.5f}, {0, 0}, {200, 200}))->gameObject());
    chest->item = item;
    chest->coinFX = engine::Template(std::string(kCoinFX), BuildCoinFX);
    // The chest is handed over inactive, after its parts are attached and its fields set. Nothing
    // in this builder turns it on, and neither does BuildChestRoom.
    object->SetActive(false);
    return chest;
}

}  // namespace

// Shared by the surprise gift and the chest room. No press action is set here, and "+0" is only a
// starting text, so whoever receives the button has to supply both.
GameObject* AdButton(Scene& scene, std::string_view name, GameObject& parent, glm::vec2 anchor) {
    GameObject* button = Rect(scene, name, parent, anchor, {0.0f, 0.0f}, kButtonSize);
    button->AddComponent<engine::Image>()->SetSprite("ui_button_ad");
    button->AddComponent<ButtonController>();
    Caption(scene, "Reward", *button, "+0");
    Picture(*Rect(scene, "Icon", *button, {0.2f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}), "ui_video");
    return button;
}

// Outfit numbers start at 1 and list positions at 0, so outfit 1 is at position 0 and the last one
// at kCount - 1.
std::vector<std::string> OutfitSprites() {
    std::vector<std::string> sprites;
    for (int number = 1; number <= outfit_draw::kCount; ++number)
        sprites.push_back(outfit_draw::OutfitId(number));
    return sprites;
}

// The slots are placed at 50, 150 and 250 from the row's left edge, which suits a row 300 wide
// such as the one in the chest room. A narrower row would let the last slot stick out.
std::vector<GameObject*> KeySlots(Scene& scene, GameObject& row) {
    std::vector<GameObject*> slots;
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Rect(scene, "KeyDisplay" + std::to_string(i), row, {0.0f, 0.5f},
                                {50.0f + 100.0f * static_cast<float>(i), 0.0f}, {80, 80});
        auto* key = slot->AddComponent<KeyDisplay>();
        // Each slot starts with the picture its own KeyDisplay names in hideKey, so the component
        // has to be added before the picture is made.
        key->image = Picture(*slot, key->hideKey);
        slots.push_back(slot);
    }
    return slots;
}

// The clips are registered first, so the controller name is already known when the box's animator
// is given it.
void BuildSurpriseGift(Scene& scene, GameObject& canvas, UIController& ui) {
    RegisterClips(kGiftBoxController, {{"GiftBox_Idle", 1.0f, true, nullptr},
                                       {"GiftBox_Open", kGiftBoxOpenSeconds, false, "OpenBox"}});
    GameObject* surprise = Panel(scene, kSurpriseGift, canvas, true);
    auto* panel = surprise->AddComponent<SurpriseGiftPanel>();
    GameObject* box = Rect(scene, "giftBox", *surprise, {0.5f, 0.6f}, {0, 0}, {400, 400});
    Picture(*box, "gift_box");
    box->AddComponent<engine::Animator>()->SetController(kGiftBoxController);
    box->AddComponent<GiftBoxController>();
    panel->giftBox = box;
    panel->textReward = Caption(scene, "textReward", *surprise, "", {0.5f, 0.45f});
    // The frame is hidden, not the picture inside it, so showing the outfit means activating the
    // frame. It shares the box's anchor and so appears in the box's place.
    GameObject* outfit = Hidden(Rect(scene, "OutfitFrame", *surprise, {0.5f, 0.6f}, {0, 0}, {300, 300}));
    panel->itemReward = Picture(*Rect(scene, "itemReward", *outfit, {0.5f, 0.5f}, {0, 0}, {250, 250}));
    panel->iconHead = OutfitSprites();
    panel->WatchAds = AdButton(scene, "WatchAds", *surprise, {0.5f, 0.35f});
    panel->skipButton = Hidden(Button(scene, kSkipButton, *surprise, {0.5f, 0.2f}, {0, 0}));
    // Uses the same anchor as the skip button but sits 150 units lower, so the two do not share a
    // position.
    panel->continueButton = Hidden(Button(scene, kContinueButton, *surprise, {0.5f, 0.2f}, {0, -150}));
    // The chest room appends to this same list, so entries must be added and never assigned over.
    // Building a panel twice for one `ui` would add its buttons twice.
    ui.backToMenuButtonWithCheck.emplace_back(panel->skipButton);
    ui.backToMenuButtonWithCheck.emplace_back(panel->continueButton);
    ui.surpriseGift = surprise;
}

void BuildChestRoom(Scene& scene, GameObject& canvas, UIController& ui) {
    RegisterClips(kChestController,
                  {{"Rotate", 1.0f, true, nullptr}, {"Open", kChestOpenSeconds, false, "OpenReward"}});
    GameObject* room = Panel(scene, kChestRoom, canvas, true);
    auto* controller = room->AddComponent<ChestPanelController>();
    controller->Canvas = &canvas;
    GameObject* chests = Rect(scene, "Chests", *room, {0.5f, 0.6f}, {0, 0}, {900, 900});
    // Chests are added in index order, so position in the list matches both the grid cell and the
    // number in the object's name.
    for (int i = 0; i < kChestCount; ++i)
        controller->chests.emplace_back(BuildChest(scene, *chests, i));
    // The controller is given the row itself, and the list of slots KeySlots returns is dropped.
    GameObject* keys = Rect(scene, "keysDisplay", *room, {0.5f, 0.9f}, {0, 0}, {300, 80});
    (void)KeySlots(scene, *keys);
    controller->keysDisplay = keys;
    controller->getMoreKeysButton = Hidden(AdButton(scene, "getMoreKeysButton", *room, {0.5f, 0.15f}));
    // Skip and continue share one anchor and stand 200 to the left and right of it, unlike the
    // surprise gift, where they are stacked.
    controller->skipButton = Hidden(Button(scene, kSkipButton, *room, {0.5f, 0.08f}, {-200, 0}));
    controller->continueButton = Hidden(Button(scene, kContinueButton, *room, {0.5f, 0.08f}, {200, 0}));
    ui.backToMenuButtonWithCheck.emplace_back(controller->skipButton);
    ui.backToMenuButtonWithCheck.emplace_back(controller->continueButton);
    ui.chestRewardPanel = room;
}

}  // namespace content::reward_panels
