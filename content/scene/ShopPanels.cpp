/*
 * Builds the content of the shop screen and of the weapon pack offer as trees of objects, then
 * hands the pieces to the components that run them. BuildShop adds the GroupShopTab first, because
 * the tabs point back to it, then the tabs, then the weapon, outfit and market pages. Both strips
 * cut their item tables into full pages, so a table's length should be a multiple of its page
 * size. Some parts are handed over through fields and others are known by child order, so creation
 * order matters.
 */
#include "content/scene/ShopPanels.h"

#include <array>
#include <string>
#include <string_view>

#include "content/fighters/FighterContent.h"
#include "content/scene/UiParts.h"
#include "core/ButtonController.h"
#include "core/GroupShopTab.h"
#include "core/ItemOutfit.h"
#include "core/ItemWeaponShop.h"
#include "core/Market.h"
#include "core/MarketItem.h"
#include "core/OutfitPanel.h"
#include "core/ShopWeaponPanel.h"
#include "core/SwipeMenu.h"
#include "core/UIController.h"
#include "core/WeaponPackPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::panels {
namespace {

using engine::GameObject;
using engine::Scene;
using namespace content::ui_parts;

// One card of the weapon strip, in shop order.
struct CardEntry {
    std::string_view weaponName;
    UnlockType unlockType;
    // Nonzero only with UnlockType::COIN; the first card is a COIN card at 0 and comes unlocked.
    int coinPrice;
    std::string_view packageID;
    int numOfAds;
};

constexpr int kCardsPerPage = 4;
// The first entry is the one BuildCard marks as unlocked, so putting another weapon first also
// changes which weapon is free.
constexpr std::array<CardEntry, 8> kCards{{
    {"AK47Classic", UnlockType::COIN, 0, "", 0},
    {"Uzi", UnlockType::COIN, 1000, "", 0},
    {"Shotgun", UnlockType::COIN, 2000, "", 0},
    {"Laser", UnlockType::MONEY, 0, "weapon_laser", 0},
    {"FlameThrower", UnlockType::AD, 0, "", 3},
    {"Sniper", UnlockType::COIN, 5000, "", 0},
    {"M4Laser", UnlockType::MONEY, 0, "weapon_m4laser", 0},
    {"Vector", UnlockType::AD, 0, "", 5},
}};
constexpr std::array<std::string_view, 3> kPackWeapons{"Shotgun", "Laser", "Sniper"};
// One key per tab, in the order in which BuildShop adds the pages; reorder both together.
constexpr std::array<std::string_view, 3> kTabKeys{"_weapons", "_outfits", "_market"};
constexpr glm::vec2 kCardSize{240.0f, 320.0f};

// Instantiates the weapon's template under `parent`. If that gives null, an empty object named
// after the missing weapon takes its place, so the caller still gets a child and gunPack keeps one
// entry per weapon.
GameObject* WeaponModel(Scene& scene, std::string_view weaponName, GameObject& parent) {
    const engine::Template model = engine::Resources::LoadTemplate("Skins/" + std::string(weaponName));
    if (GameObject* made = engine::Instantiate(model, &parent.transform())) return made;
    return scene.CreateGameObject("Missing_" + std::string(weaponName), &parent.transform());
}

// A press button whose first three children are the purchase, ads and coin labels.
GameObject* UnlockButton(Scene& scene, GameObject& card) {
    // Put together by hand instead of with Button, whose icon and caption would come before the
    // labels and shift their child indices.
    GameObject* button = Rect(scene, "unlockBtn", card, {0.5f, 0.1f}, {0, 0}, {200.0f, 70.0f});
    button->AddComponent<engine::Image>()->SetSprite("ui_button");
    button->AddComponent<ButtonController>();
    for (const char* label : {"priceLabel", "adsLabel", "coinLabel"})
        Hidden(&Caption(scene, label, *button, "")->gameObject());
    return button;
}

// Builds one card in slot `column` (0 to 3). The slots are centred on the page, 250 units apart:
// column 0 gives (0 - 1.5) * 250 = -375 and column 3 gives 375, which leaves 10 units between
// cards 240 wide.
void BuildCard(Scene& scene, GameObject& page, const CardEntry& card, int column) {
    GameObject* root = Rect(scene, "Card_" + std::string(card.weaponName), page, {0.5f, 0.5f},
                            {(static_cast<float>(column) - 1.5f) * 250.0f, 0.0f}, kCardSize);
    root->AddComponent<engine::Image>()->SetSprite("Images/ItemBackground");
    Picture(*Stretch(scene, "Lock", *root), "ui_lock");
    GameObject* holder = Rect(scene, "itemWeapon", *root, {0.5f, 0.6f}, {0, 0}, {160.0f, 160.0f});
    WeaponModel(scene, card.weaponName, *holder);
    GameObject* unlock = UnlockButton(scene, *root);
    Picture(*Hidden(Stretch(scene, "Selected", *root)), "Images/ItemSelect");
    auto* item = root->AddComponent<ItemWeaponShop>();
    item->itemWeapon = holder;
    item->unlockBtn = unlock;
    item->unlockType = card.unlockType;
    item->coinPrice = card.coinPrice;
    item->packageID = std::string(card.packageID);
    item->numOfAds = card.numOfAds;
    // The default weapon is never listed as owned: its card comes unlocked.
    item->isUnlocked = card.weaponName == kCards.front().weaponName;
    // A tap on the card tries the weapon on the hero.
    root->AddComponent<ButtonController>()->CallFunc = [self = engine::Ref<ItemWeaponShop>(item)] {
        // Looked up at tap time: if the item no longer exists, the tap does nothing.
        if (ItemWeaponShop* tapped = self.Get()) tapped->SelectItem(true);
    };
}

GameObject* BuildWeaponPage(Scene& scene, GameObject& pages) {
    GameObject* page = Stretch(scene, "WeaponShop", pages);
    // The strip takes drags across the cards' band only, clear of the tabs and the back button.
    GameObject* strip = Rect(scene, "WeaponStrip", *page, {0.5f, 0.5f}, {0, 0}, {1080.0f, 420.0f});
    // Draws nothing, yet keeps the strip hittable; with Picture, which turns raycasts off, drags
    // between the cards would have nothing to land on.
    strip->AddComponent<engine::Image>()->SetColor(kClear);
    // Rounds down: 8 cards make 2 pages, and a ninth card would be left out until there were 12.
    const int pageCount = static_cast<int>(kCards.size()) / kCardsPerPage;
    for (int p = 0; p < pageCount; ++p) {
        // Pages lie side by side, one strip width apart, so Page1 starts in view and Page2 beside
        // it. Card c of page p is entry p * 4 + c: the third card of Page2 is entry 6, M4Laser.
        GameObject* stripPage = Rect(scene, "Page" + std::to_string(p + 1), *strip, {0.5f, 0.5f},
                                     {1080.0f * static_cast<float>(p), 0.0f}, {1080.0f, 400.0f});
        for (int c = 0; c < kCardsPerPage; ++c)
            BuildCard(scene, *stripPage, kCards[static_cast<std::size_t>(p * kCardsPerPage + c)], c);
    }
    auto* panel = strip->AddComponent<ShopWeaponPanel>();
    panel->totalPages = pageCount;
    GameObject* previous = Button(scene, "prePageBtn", *page, {0.1f, 0.5f}, {0, 0}, kIconSize);
    previous->GetComponent<ButtonController>()->CallFunc = [self = engine::Ref<ShopWeaponPanel>(panel)] {
        if (ShopWeaponPanel* shop = self.Get()) shop->PrePage();
    };
    GameObject* next = Button(scene, "nextPageBtn", *page, {0.9f, 0.5f}, {0, 0}, kIconSize);
    next->GetComponent<ButtonController>()->CallFunc = [self = engine::Ref<ShopWeaponPanel>(panel)] {
        if (ShopWeaponPanel* shop = self.Get()) shop->NextPage();
    };
    return page;
}

// Three rows of three; the 3 in BuildCell's position maths must agree with it.
constexpr int kCellsPerPage = 9;
// The outfit strip's swipe threshold, of the screen width.
constexpr float kOutfitSwipeThreshold = 0.2f;

// One outfit cell: the lock cover, the outfit (its picture's sprite is the outfit id) and the highlight.
void BuildCell(Scene& scene, GameObject& page, std::string_view id, int index) {
    // The index runs left to right, then down: 0 gives (-260, 260), 4 gives the centre (0, 0) and
    // 5 gives (260, 0). The division must stay an integer one, or the rows would slant.
    const glm::vec2 at{static_cast<float>(index % 3 - 1) * 260.0f,
                       static_cast<float>(1 - index / 3) * 260.0f};
    GameObject* cell = Rect(scene, std::string(id), page, {0.5f, 0.5f}, at, {240.0f, 240.0f});
    cell->AddComponent<engine::Image>()->SetSprite("Images/ItemBackground");
    GameObject* cover = Stretch(scene, "Locked", *cell);
    Picture(*cover, "ui_lock");
    GameObject* shown = Hidden(Stretch(scene, "Unlocked", *cell));
    Picture(*Stretch(scene, "Picture", *shown), std::string(id));
    GameObject* light = Hidden(Stretch(scene, "Highlight", *cell));
    Picture(*light, "Images/ItemHighlight");
    auto* item = cell->AddComponent<ItemOutfit>();
    item->itemLocked = cover;
    item->itemUnlocked = shown;
    item->hightLightItem = light;
}

GameObject* BuildOutfitPage(Scene& scene, GameObject& pages) {
    GameObject* page = Stretch(scene, "OutfitShop", pages);
    GameObject* strip = Rect(scene, "OutfitStrip", *page, {0.5f, 0.5f}, {0, 0}, {1080.0f, 800.0f});
    strip->AddComponent<engine::Image>()->SetColor(kClear);
    const auto& heads = content::fighters::HeadItems();
    // Rounds down, so the lookup below can't run past the end, but ids after the last full nine
    // get no cell: 20 ids would give 2 pages and drop the last two.
    const int pageCount = static_cast<int>(heads.size()) / kCellsPerPage;
    for (int p = 0; p < pageCount; ++p) {
        GameObject* stripPage = Rect(scene, "Page" + std::to_string(p + 1), *strip, {0.5f, 0.5f},
                                     {1080.0f * static_cast<float>(p), 0.0f}, {1080.0f, 800.0f});
        for (int c = 0; c < kCellsPerPage; ++c)
            BuildCell(scene, *stripPage, heads[static_cast<std::size_t>(p * kCellsPerPage + c)], c);
    }
    auto* swipe = strip->AddComponent<SwipeMenu>();
    swipe->totalPages = pageCount;
    swipe->percentThreshold = kOutfitSwipeThreshold;
    auto* panel = strip->AddComponent<OutfitPanel>();
    panel->swipe = swipe;
    panel->buttonUnlock = WrittenByTheGame(Button(scene, "buttonUnlock", *page, {0.35f, 0.22f}, {0, 0}));
    panel->buttonUnlockDisable =
        WrittenByTheGame(Button(scene, "buttonUnlockDisable", *page, {0.35f, 0.22f}, {0, 0}));
    panel->watchAdbutton = WrittenByTheGame(Button(scene, "watchAdbutton", *page, {0.65f, 0.22f}, {0, 0}));
    // Button makes the icon child 0 and the label child 1; this swaps them. It must run once per
    // button, as a second pass would bring the icon back to the front.
    for (GameObject* button :
         {panel->buttonUnlock.Get(), panel->buttonUnlockDisable.Get(), panel->watchAdbutton.Get()})
        button->transform().GetChild(1)->SetAsFirstSibling();  // the caption first: the panel writes it
    return page;
}

// One market entry: the content text with its icon, the pack picture and the price button with its
// diamond label, a spare child and the money label.
GameObject* BuildMarketEntry(Scene& scene) {
    GameObject* root = scene.CreateGameObject("MarketItem");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({900.0f, 160.0f});
    auto* item = root->AddComponent<MarketItem>();
    // The only part handed over through a field; the texts and pictures below are left to child
    // order, so inserting or moving a child changes what an index refers to.
    item->bgImage = root->AddComponent<engine::Image>();
    engine::Text* content = Caption(scene, "content", *root, "", {0.3f, 0.5f});
    Picture(*Rect(scene, "icon", content->gameObject(), {0.0f, 0.5f}, {-60.0f, 0.0f}, {60.0f, 60.0f}));
    Picture(*Rect(scene, "picture", *root, {0.1f, 0.5f}, {0, 0}, {140.0f, 140.0f}));
    GameObject* price = Rect(scene, "priceButton", *root, {0.8f, 0.5f}, {0, 0}, {220.0f, 90.0f});
    Picture(*price);
    Caption(scene, "diamondPrice", *price, "");
    Picture(*Rect(scene, "diamondIcon", *price, {0.2f, 0.5f}, {0, 0}, {50.0f, 50.0f}), "Images/iconDiamond");
    Caption(scene, "moneyPrice", *price, "");
    return root;
}

// Leaves the list empty: Market gets the parent and the template for the entries, and
// BuildMarketEntry is passed as the builder, not called here.
GameObject* BuildMarketPage(Scene& scene, GameObject& pages) {
    GameObject* page = Stretch(scene, "Market", pages);
    GameObject* list = Rect(scene, "list", *page, {0.5f, 0.45f}, {0, 0}, {900.0f, 1200.0f});
    auto* market = page->AddComponent<Market>();
    market->parentItem = list;
    market->marketItemPrefab = engine::Template("Market/MarketItem", BuildMarketEntry);
    return page;
}

}  // namespace

GameObject* BuildShop(Scene& scene, GameObject& shop, UIController& ui) {
    auto* group = shop.AddComponent<GroupShopTab>();
    // Needs the shop's own back button to be the last one added so far: back() on an empty list is
    // undefined, and a later screen's button would be taken instead.
    group->backBtn = ui.backToMenuButton.back();
    GameObject* tabs = Rect(scene, "tabSlide", shop, {0.5f, 0.75f}, {0, 0}, {900.0f, 120.0f});
    group->tabSlide = tabs;
    for (std::size_t i = 0; i < kTabKeys.size(); ++i) {
        GameObject* tab = Rect(scene, "Tab" + std::to_string(i + 1), *tabs, {0.5f, 0.5f},
                               {(static_cast<float>(i) - 1.0f) * 300.0f, 0.0f}, kButtonSize);
        auto* background = tab->AddComponent<engine::Image>();
        background->SetSprite("ui_tab");
        Localised(Caption(scene, "Label", *tab, ""), kTabKeys[i]);
        auto* button = tab->AddComponent<ShopTabButton>();
        button->tabGroup = group;
        button->imageBackGround = background;
        group->listTabs.emplace_back(button);
    }
    GameObject* pages = Stretch(scene, "Pages", shop);
    // Pushed in tab order, so listTabs and pageShops line up by index: 0 weapons, 1 outfits, 2
    // market.
    group->pageShops.emplace_back(BuildWeaponPage(scene, *pages));
    group->pageShops.emplace_back(BuildOutfitPage(scene, *pages));
    group->pageShops.emplace_back(BuildMarketPage(scene, *pages));
    return &shop;
}

GameObject* BuildWeaponPack(Scene& scene, GameObject& panel) {
    auto* pack = panel.AddComponent<WeaponPackPanel>();
    GameObject* shelf = Rect(scene, "gunPack", panel, {0.5f, 0.55f}, {0, 0}, {900.0f, 300.0f});
    for (std::string_view weapon : kPackWeapons)
        pack->gunPack.emplace_back(WeaponModel(scene, weapon, *shelf));
    // Built without Button so that the price is its first child, with no icon ahead of it.
    GameObject* buy = Rect(scene, "buyPackBtn", panel, {0.5f, 0.3f}, {0, 0}, kButtonSize);
    buy->AddComponent<engine::Image>()->SetSprite("ui_button");
    buy->AddComponent<ButtonController>();
    Caption(scene, "price", *buy, "");
    pack->buyPackBtn = buy;
    pack->saleOff = Caption(scene, "saleOff", panel, "", {0.5f, 0.4f});
    return &panel;
}

}  // namespace content::panels
