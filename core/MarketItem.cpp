/*
 * Dresses one row of the market and carries out its purchase. SetUpItem stores the pack's type,
 * content, id and price and fills the child objects; a later press reads those same fields, so
 * SetUpItem has to run before the row is usable. Press sends diamond packs to the store purchase,
 * and pays for the others from the diamond balance before GetContent passes the stored pack to
 * Grant.
 */
#include "core/MarketItem.h"

#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "sdk/InappHelper.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

constexpr glm::vec4 kPressed{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kReleased{1.0f, 1.0f, 1.0f, 1.0f};
// Child positions inside the row prefab; reordering the prefab's children means changing these.
constexpr int kContentText = 0;
constexpr int kPicture = 1;
constexpr int kPriceButton = 2;

void SetText(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* caption = object->GetComponent<engine::Text>()) caption->SetText(text);
}

void SetSprite(engine::GameObject* object, const std::string& sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// The result becomes part of a sprite path, so the spelling has to match the image names. A type
// outside 0 to 2 gives its number, 7 giving "7".
std::string MarketItem::TypeName(int type) {
    switch (type) {
        case 0:
            return "DIAMOND";
        case 1:
            return "GOLD";
        case 2:
            return "CHANGEATTACK";
        default:
            return std::to_string(type);
    }
}

// A negative grandChild stops at the first level. The result is null when a level is missing,
// which the helpers above accept, so callers pass it on unchecked.
engine::GameObject* MarketItem::Child(int index, int grandChild) const {
    engine::Transform* child = transform().GetChild(index);
    if (child && grandChild >= 0) child = child->GetChild(grandChild);
    return child ? &child->gameObject() : nullptr;
}

void MarketItem::SetUpItem(int type, int price, int content, int sizepack, std::string packid) {
    contentPack = content;
    packId = std::move(packid);
    diamondPrice = price;
    engine::Image* background = bgImage.Get();
    if (type == static_cast<int>(PackType::DIAMOND)) {
        packType = PackType::DIAMOND;
        engine::GameObject* money = Child(kPriceButton, 2);
        // Both prices are children of the same button, so each branch shows its own and hides the
        // other; otherwise a row set up again for another type could show two prices.
        SetActive(money, true);
        SetText(money, kalvo::sdk::InappHelper::PriceOf(packId));
        SetSprite(Child(kPriceButton), bgBtnPriceMoney);
        if (background) background->SetSprite(bgDiamondPack);
        SetActive(Child(kPriceButton, 0), false);
        SetActive(Child(kPriceButton, 1), false);
        SetSprite(Child(kContentText, 0), iconDiamond);
    } else if (type == static_cast<int>(PackType::GOLD) || type == static_cast<int>(PackType::CHANGEATTACK)) {
        const bool gold = type == static_cast<int>(PackType::GOLD);
        packType = gold ? PackType::GOLD : PackType::CHANGEATTACK;
        engine::GameObject* diamonds = Child(kPriceButton, 0);
        SetActive(diamonds, true);
        SetText(diamonds, std::to_string(diamondPrice));
        if (diamonds)
            if (auto* text = diamonds->GetComponent<engine::Text>())
                text->SetAlignment(engine::TextAnchor::MiddleCenter);
        SetActive(Child(kPriceButton, 2), false);
        SetSprite(Child(kPriceButton), bgBtnPriceDiamond);
        SetSprite(Child(kContentText, 0), gold ? iconCoin : iconSword);
        if (background) background->SetSprite(gold ? bgGoldPack : bgChangeAttackPack);
    }
    // The pack size picks the picture: type 1 with sizepack 3 gives "Images/GOLD3". The type
    // passed in is used here, not the stored packType.
    SetSprite(Child(kPicture), "Images/" + TypeName(type) + std::to_string(sizepack));
    SetText(Child(kContentText), "+" + std::to_string(contentPack));
}

// Diamonds and coins go through PlayerStats and need its instance; attack chances are added
// straight to the saved value and do not.
void MarketItem::Grant(PackType type, int content) {
    PlayerStats* stats = PlayerStats::Instance;
    switch (type) {
        case PackType::DIAMOND:
            if (stats) stats->AddDiamond(content);
            return;
        case PackType::GOLD:
            if (stats) stats->AddCoins(content);
            return;
        case PackType::CHANGEATTACK:
            PlayerPrefsUtil::CurrentChanceAttack.Set(PlayerPrefsUtil::CurrentChanceAttack.Get() + content);
            return;
    }
}

void MarketItem::GetContent() const {
    Grant(packType, contentPack);
}

void MarketItem::Press() {
    if (packType == PackType::DIAMOND) {
        // The purchase itself grants the diamonds (the scene's grant table).
        kalvo::sdk::InappHelper::Buy(packId, nullptr);
        return;
    }
    // A balance equal to the price is enough: 100 diamonds buy a pack of 100 and leave 0. With
    // fewer, the press ends without any message.
    if (PlayerPrefsUtil::CurrentDiamond.Get() < diamondPrice) return;
    if (PlayerStats* stats = PlayerStats::Instance) stats->SpendDiamond(diamondPrice);
    GetContent();
}

// The purchase runs when the finger goes down; lifting it only restores the colour.
void MarketItem::OnPointerDown(const engine::PointerEventData&) {
    if (engine::Image* background = bgImage.Get()) background->SetColor(kPressed);
    Press();
}

void MarketItem::OnPointerUp(const engine::PointerEventData&) {
    if (engine::Image* background = bgImage.Get()) background->SetColor(kReleased);
}
