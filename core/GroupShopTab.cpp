/*
 * Shows one page at a time and keeps the tab backgrounds in step with it. Each enable starts over
 * on the first tab, with the back button and the pages' parent hidden until Reveal brings them in.
 * A tap goes from the button to OnTabSelect, which picks the page by the tab's place among its
 * siblings.
 */
#include "core/GroupShopTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

constexpr glm::vec4 kChosen{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOther{1.0f, 1.0f, 1.0f, 0.0f};

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.Get()) found->SetActive(active);
}

// The pages share one parent, so the first page that still resolves is enough to find it.
engine::GameObject* PagesParent(const std::vector<engine::Ref<engine::GameObject>>& pages) {
    for (const auto& page : pages)
        if (engine::GameObject* found = page.Get())
            if (engine::Transform* parent = found->transform().parent()) return &parent->gameObject();
    return nullptr;
}

}  // namespace

void ShopTabButton::OnPointerClick(const engine::PointerEventData&) {
    if (GroupShopTab* group = tabGroup.Get()) group->OnTabSelect(*this);
}

void GroupShopTab::OnEnable() {
    for (const auto& page : pageShops)
        SetActive(page, false);
    if (engine::GameObject* parent = PagesParent(pageShops)) parent->SetActive(false);
    SetActive(backBtn, false);
    SetActive(tabSlide, true);
    Highlight(listTabs.empty() ? nullptr : listTabs.front().Get());
    // Switched on under a hidden parent, so it comes into view only when Reveal shows that parent.
    if (!pageShops.empty()) SetActive(pageShops.front(), true);
    StartRoutine(Reveal());
}

engine::Routine GroupShopTab::Reveal() {
    co_await engine::Wait(kRevealSeconds);
    SetActive(backBtn, true);
    if (engine::GameObject* parent = PagesParent(pageShops)) parent->SetActive(true);
}

void GroupShopTab::OnTabSelect(ShopTabButton& button) {
    Highlight(&button);
    // With three pages, sibling index 1 shows page 1 and hides 0 and 2; an index past the last
    // page hides them all.
    const int index = button.transform().GetSiblingIndex();
    for (std::size_t i = 0; i < pageShops.size(); ++i)
        SetActive(pageShops[i], static_cast<int>(i) == index);
}

// A null `chosen` matches no tab, so every background goes transparent.
void GroupShopTab::Highlight(const ShopTabButton* chosen) {
    for (const auto& tab : listTabs) {
        ShopTabButton* button = tab.Get();
        if (!button) continue;
        if (engine::Image* background = button->imageBackGround.Get())
            background->SetColor(button == chosen ? kChosen : kOther);
    }
}
