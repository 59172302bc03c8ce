#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

// What a market pack holds.
enum class PackType { DIAMOND = 0, GOLD = 1, CHANGEATTACK = 2 };

// One entry of the market list. Children: 0 the content text (its child 0 the content icon), 1 the
// pack picture, 2 the price button (child 0 the diamond price, child 2 the money price). Main thread.
class MarketItem final : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    PackType packType = PackType::DIAMOND;
    int contentPack = 0;
    std::string packId;  // catalogue id of a diamond pack's purchase
    int diamondPrice = 0;
    engine::Ref<engine::Image> bgImage;
    std::string bgDiamondPack = "Images/bgDiamondPack";
    std::string bgGoldPack = "Images/bgGoldPack";
    std::string bgChangeAttackPack = "Images/bgChangeAttackPack";
    std::string bgBtnPriceMoney = "Images/bgBtnPriceMoney";
    std::string bgBtnPriceDiamond = "Images/bgBtnPriceDiamond";
    std::string iconCoin = "Images/iconCoin";
    std::string iconDiamond = "Images/iconDiamond";
    std::string iconSword = "Images/iconSword";

    // The name of a pack type in its picture's sprite path ("DIAMOND", "GOLD", "CHANGEATTACK").
    [[nodiscard]] static std::string TypeName(int type);

    void SetUpItem(int type, int price, int contentPack, int sizepack, std::string packid);
    // Grants the pack's content.
    void GetContent() const;
    // Grants `content` of a pack of `type`.
    static void Grant(PackType type, int content);
    // Buys the pack: diamond packs through the store, the others for diamonds when they suffice.
    void Press();

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

private:
    [[nodiscard]] engine::GameObject* Child(int index, int grandChild = -1) const;
};
