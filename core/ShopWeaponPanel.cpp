#include "core/ShopWeaponPanel.h"

#include <algorithm>

#include "battle/HeroEquipment.h"
#include "core/ItemWeaponShop.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/SwipeStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"

using kalvo::sdk::PlayerPrefsUtil;

void ShopWeaponPanel::Start() {
    panelLocation = newLocation = transform().localPosition();
    located = true;
}

void ShopWeaponPanel::OnEnable() {
    // A page move cut short by hiding the shop must not leave the strip between pages.
    if (located) transform().SetLocalPosition(panelLocation);
    for (ItemWeaponShop* card : Cards())
        if (card->isUnlocked) card->UnlockItem();
    // The owned cards are unlocked before the selection, so the equipped card shows its frame.
    LoadItem();
    const std::string current = PlayerPrefsUtil::CurrentWeaponItem.Get();
    for (ItemWeaponShop* card : Cards())
        if (card->WeaponName() == current) card->SelectItem(false);
}

void ShopWeaponPanel::OnDisable() {
    if (moving.IsValid()) StopRoutine(moving);
    moving = {};
}

std::vector<ItemWeaponShop*> ShopWeaponPanel::Cards() const {
    std::vector<ItemWeaponShop*> cards;
    for (int p = 0; p < transform().childCount(); ++p) {
        engine::Transform* page = transform().GetChild(p);
        for (int c = 0; c < page->childCount(); ++c)
            if (auto* card = page->GetChild(c)->gameObject().GetComponent<ItemWeaponShop>())
                cards.push_back(card);
    }
    return cards;
}

void ShopWeaponPanel::EquipWeaponMainChar(const std::string& weaponName, bool isWeaponUnlock,
                                          bool isShowOff) {
    auto* equipment = scene().FindObjectOfType<HeroEquipment>();
    if (!equipment) return;
    if (isShowOff)
        equipment->EquipAndShowNewWeapon(weaponName, isWeaponUnlock);
    else
        equipment->EquipWeapon(weaponName, isWeaponUnlock);
}

void ShopWeaponPanel::DeSelectAllItem() {
    for (ItemWeaponShop* card : Cards())
        card->DeSelectItem();
}

void ShopWeaponPanel::LoadItem() {
    if (PlayerStats* stats = PlayerStats::Instance) weaponOwned = stats->LoadWeaponOwned();
    for (ItemWeaponShop* card : Cards())
        if (std::find(weaponOwned.begin(), weaponOwned.end(), card->WeaponName()) != weaponOwned.end())
            card->UnlockItem();
}

void ShopWeaponPanel::PrePage() {
    if (currentPage <= 1) return;
    --currentPage;
    newLocation.x += SwipeStep::kPageWidth;
    MoveTo(newLocation);
}

void ShopWeaponPanel::NextPage() {
    if (currentPage >= totalPages) return;
    ++currentPage;
    newLocation.x -= SwipeStep::kPageWidth;
    MoveTo(newLocation);
}

void ShopWeaponPanel::OnDrag(const engine::PointerEventData& event) {
    if (!canDrag) return;
    const float difference = event.pressPosition.x - event.position.x;
    transform().SetLocalPosition(panelLocation - glm::vec3(difference, 0.0f, 0.0f));
}

void ShopWeaponPanel::OnEndDrag(const engine::PointerEventData& event) {
    if (!canDrag) return;
    const float ratio =
        (event.pressPosition.x - event.position.x) / static_cast<float>(engine::Screen::width());
    const SwipeStep::Result step = SwipeStep::Decide(ratio, percentThreshold, currentPage, totalPages);
    if (step == SwipeStep::Result::Stay) return;
    newLocation = panelLocation;
    if (step == SwipeStep::Result::Forward) {
        ++currentPage;
        newLocation.x -= SwipeStep::kPageWidth;
    } else if (step == SwipeStep::Result::Back) {
        --currentPage;
        newLocation.x += SwipeStep::kPageWidth;
    }
    MoveTo(newLocation);
}

void ShopWeaponPanel::MoveTo(glm::vec3 target) {
    if (moving.IsValid()) StopRoutine(moving);
    moving = StartRoutine(SmoothMove(transform().localPosition(), target));
    panelLocation = target;
}

engine::Routine ShopWeaponPanel::SmoothMove(glm::vec3 start, glm::vec3 end) {
    for (float t = 0.0f; t <= 1.0f;) {
        t += engine::Time::deltaTime() / easing;
        transform().SetLocalPosition(glm::mix(start, end, SwipeStep::Smooth(std::min(t, 1.0f))));
        co_await engine::NextFrame();
    }
}
