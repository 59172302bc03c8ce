#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

// One outfit cell. Children: 0 the lock cover, 1 the outfit (its first child's sprite is the outfit
// id), 2 the highlight. A tap on an owned outfit puts it on the hero. Main thread only.
class ItemOutfit final : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr double kHighlightSeconds = 0.2;

    bool isUnlocked = false;
    engine::Ref<engine::GameObject> hightLightItem;
    engine::Ref<engine::GameObject> itemUnlocked;
    engine::Ref<engine::GameObject> itemLocked;
    bool isSelecting = false;
    bool defaultHead = false;

    [[nodiscard]] std::string GetItemName() const;
    // Owned: the cover goes, the outfit shows and goes on the hero as the current outfit.
    void Unlock();
    // Shows the highlight for kHighlightSeconds.
    void HightLightItem();
    // Hides the highlight at once (a roulette cut short).
    void ClearHighlight();
    void SelectItem();
    void DeSelect();

    void OnPointerClick(const engine::PointerEventData& event) override;

private:
    engine::Routine FlashHighlight();
    void SetBackground(const char* sprite);
};
