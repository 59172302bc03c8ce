#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class GroupShopTab;

// One tab of the shop; its sibling index is the index of the page it opens.
class ShopTabButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<GroupShopTab> tabGroup;
    engine::Ref<engine::Image> imageBackGround;

    void OnPointerClick(const engine::PointerEventData& event) override;
};

// The shop's tabs over its pages (weapons, outfits, market). Main thread only.
class GroupShopTab final : public engine::Component {
public:
    // The back button and the pages appear this long after the shop opens.
    static constexpr double kRevealSeconds = 0.5;

    std::vector<engine::Ref<ShopTabButton>> listTabs;
    std::vector<engine::Ref<engine::GameObject>> pageShops;  // in tab order, under one parent
    engine::Ref<engine::GameObject> tabSlide;
    engine::Ref<engine::GameObject> backBtn;

    void OnTabSelect(ShopTabButton& button);

protected:
    void OnEnable() override;

private:
    void Highlight(const ShopTabButton* chosen);
    // Resumes after kRevealSeconds; ends when the shop is hidden.
    engine::Routine Reveal();
};
