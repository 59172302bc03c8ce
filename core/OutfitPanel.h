#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ItemOutfit;
class SwipeMenu;

// The outfit page of the shop, on the outfit strip (whose children are pages of cells). Its unlock
// button runs a roulette over the locked cells of the page shown and buys one for the page's price;
// its ad button pays coins. Main thread only.
class OutfitPanel final : public engine::Component {
public:
    static constexpr int kAdCoins = 200;
    static constexpr double kHighlightStep = 0.2;  // seconds between two highlights
    static constexpr int kMinSpins = 5;            // highlights of a roulette, both ends included
    static constexpr int kMaxSpins = 9;

    // The highlights of a roulette of `spins` over a page whose cells are `locked` or not, and the
    // cell it buys (-1 when none is locked).
    struct RoulettePlan {
        std::vector<int> highlights;
        int bought = -1;
    };
    [[nodiscard]] static RoulettePlan PlanRoulette(const std::vector<bool>& locked, int spins);

    int coinRequirePage1 = 1000;
    int coinRequirePage2 = 2000;
    int coinRequirePage3 = 3000;
    int coinRequirePage4 = 4000;
    int coinRequire = 0;
    engine::Ref<engine::GameObject> buttonUnlock;
    engine::Ref<engine::GameObject> buttonUnlockDisable;
    engine::Ref<engine::GameObject> watchAdbutton;
    engine::Ref<engine::GameObject> currentPage;
    engine::Ref<SwipeMenu> swipe;
    bool isRolling = false;
    std::vector<std::string> itemsOwned;
    int itemCount = 0;

    void LoadItem();
    void SelectCurrentOutFit();
    void DeSelectsAll();
    // Starts the roulette, unless one is running or the coins do not cover the page's price.
    void UnlockItem();
    void WatchAdToGetCoin();
    [[nodiscard]] std::vector<ItemOutfit*> Cells() const;
    [[nodiscard]] std::vector<ItemOutfit*> PageCells() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Resumes every kHighlightStep; ends by buying one cell, or none once the page changed.
    engine::Routine Roulette(int page, int spins);
    void Buy(ItemOutfit& cell);
    void EndRoulette();
    // A roulette cut short by hiding the page leaves nothing half done.
    void ResetRoulette();
    void BindButtons();

    engine::RoutineId rolling{};
};
