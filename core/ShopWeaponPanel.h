#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

class ItemWeaponShop;

// The weapon shop: a strip of pages of weapon cards swiped sideways (its children are pages, theirs
// cards). Puts the tapped card's weapon into the hero's hands. Main thread only.
class ShopWeaponPanel final : public engine::Component,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
public:
    std::vector<std::string> weaponOwned;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> armorText;
    glm::vec3 panelLocation{0.0f};
    float percentThreshold = 0.2f;  // of the screen width
    float easing = 0.5f;            // seconds of a page move
    int totalPages = 1;
    int currentPage = 1;
    bool canDrag = true;
    glm::vec3 newLocation{0.0f};

    // An unlocked weapon becomes the equipped one; a locked one is only shown on the hero.
    void EquipWeaponMainChar(const std::string& weaponName, bool isWeaponUnlock, bool isShowOff);
    void DeSelectAllItem();
    // Unlocks the cards of the owned weapons.
    void LoadItem();
    void PrePage();
    void NextPage();
    // The cards, pages first, in strip order.
    [[nodiscard]] std::vector<ItemWeaponShop*> Cards() const;

    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(glm::vec3 target);
    engine::Routine SmoothMove(glm::vec3 start, glm::vec3 end);

    bool located = false;
    engine::RoutineId moving{};
};
