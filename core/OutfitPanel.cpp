/*
 * Runs the outfit page of the shop: which cells are owned and selected, the price of the page
 * shown, the roulette purchase and the coins for an ad. Update follows SwipeMenu::currentPage each
 * frame and sets coinRequire, currentPage and the buttons, and the purchase relies on those
 * values. A purchase goes from UnlockItem through Roulette and PlanRoulette to Buy and finishes in
 * EndRoulette, while isRolling keeps a second one from starting.
 */
#include "core/OutfitPanel.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/ItemOutfit.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/ShopAd.h"
#include "core/SwipeMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

constexpr float kSoundVolume = 0.7f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.Get()) found->SetActive(active);
}

void SetFirstChildText(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    engine::GameObject* found = object.Get();
    engine::Transform* child = found ? found->transform().GetChild(0) : nullptr;
    if (!child) return;
    if (auto* caption = child->gameObject().GetComponent<engine::Text>()) caption->SetText(text);
}

void Bind(const engine::Ref<engine::GameObject>& object, std::function<void()> action) {
    if (engine::GameObject* found = object.Get())
        if (auto* press = found->GetComponent<ButtonController>()) press->CallFunc = std::move(action);
}

// Children without an ItemOutfit are left out, so a position in the result need not equal the
// child index.
std::vector<ItemOutfit*> CellsUnder(const engine::Transform& root) {
    std::vector<ItemOutfit*> cells;
    for (int i = 0; i < root.childCount(); ++i)
        if (auto* cell = root.GetChild(i)->gameObject().GetComponent<ItemOutfit>()) cells.push_back(cell);
    return cells;
}

}  // namespace

OutfitPanel::RoulettePlan OutfitPanel::PlanRoulette(const std::vector<bool>& locked, int spins) {
    RoulettePlan plan;
    const int count = static_cast<int>(std::count(locked.begin(), locked.end(), true));
    if (count == 0) return plan;  // nothing to buy: the cursor would never stop
    const auto first = static_cast<int>(std::find(locked.begin(), locked.end(), true) - locked.begin());
    // A single locked cell needs no run: it gets one highlight and is the purchase, whatever
    // `spins` says.
    if (count == 1) {
        plan.highlights = {first};
        plan.bought = first;
        return plan;
    }
    const int size = static_cast<int>(locked.size());
    int cursor = 0;
    // Walks the page in a circle and counts only locked cells, so owned ones cost no spin. The
    // cursor also advances after the last highlight. With cells 1 and 2 of three locked and 5
    // spins, the highlights are 1, 2, 1, 2, 1 and the cursor ends on 2.
    for (int shown = 0; shown < spins; cursor = (cursor + 1) % size) {
        if (!locked[static_cast<std::size_t>(cursor)]) continue;
        plan.highlights.push_back(cursor);
        ++shown;
    }
    // The purchase is the cell after the last highlight if that one is locked, otherwise the first
    // locked one. With cells 0 and 2 of three locked and 5 spins, the highlights end on 0, the
    // cursor stops on the owned cell 1, and cell 0 is bought.
    plan.bought = locked[static_cast<std::size_t>(cursor)] ? cursor : first;
    return plan;
}

void OutfitPanel::Start() {
    LoadItem();
    SelectCurrentOutFit();
}

void OutfitPanel::OnEnable() {
    ResetRoulette();
    BindButtons();
    swipe = gameObject().GetComponent<SwipeMenu>();
    LoadItem();
    SelectCurrentOutFit();
}

void OutfitPanel::OnDisable() {
    ResetRoulette();
}

void OutfitPanel::BindButtons() {
    SetActive(watchAdbutton, true);
    SetFirstChildText(watchAdbutton, "+" + std::to_string(kAdCoins));
    // The action holds a Ref instead of `this` and looks the panel up at each press, so the button
    // may outlive the panel.
    Bind(watchAdbutton, [self = engine::Ref<OutfitPanel>(this)] {
        if (OutfitPanel* panel = self.Get()) panel->WatchAdToGetCoin();
    });
    SetActive(buttonUnlock, true);
    Bind(buttonUnlock, [self = engine::Ref<OutfitPanel>(this)] {
        if (OutfitPanel* panel = self.Get()) panel->UnlockItem();
    });
    SetActive(buttonUnlockDisable, false);
}

// A stopped routine does not reach EndRoulette, so its state is cleared here. If isRolling stayed
// true, UnlockItem would refuse every later press.
void OutfitPanel::ResetRoulette() {
    if (rolling.IsValid()) StopRoutine(rolling);
    rolling = {};
    isRolling = false;
    for (ItemOutfit* cell : Cells())
        cell->ClearHighlight();
}

std::vector<ItemOutfit*> OutfitPanel::Cells() const {
    std::vector<ItemOutfit*> cells;
    for (int p = 0; p < transform().childCount(); ++p) {
        const auto page = CellsUnder(*transform().GetChild(p));
        cells.insert(cells.end(), page.begin(), page.end());
    }
    return cells;
}

std::vector<ItemOutfit*> OutfitPanel::PageCells() const {
    engine::GameObject* page = currentPage.Get();
    return page ? CellsUnder(page->transform()) : std::vector<ItemOutfit*>{};
}

// Only ever unlocks: a cell whose id is not in the owned list keeps the state it has. Without
// PlayerStats the previous list stays too.
void OutfitPanel::LoadItem() {
    PlayerStats* stats = PlayerStats::Instance;
    if (!stats) return;
    itemsOwned = stats->LoadItemOwned();
    const auto cells = Cells();
    for (const std::string& id : itemsOwned)
        for (ItemOutfit* cell : cells)
            if (cell->GetItemName() == id) cell->Unlock();
}

void OutfitPanel::SelectCurrentOutFit() {
    // Clearing comes first, so that the outfit equipped before does not stay marked beside the new
    // one.
    DeSelectsAll();
    const std::string current = PlayerPrefsUtil::CurrentItemOutfit.Get();
    for (ItemOutfit* cell : Cells())
        if (cell->GetItemName() == current) {
            cell->SelectItem();
            cell->isSelecting = true;
        }
}

void OutfitPanel::DeSelectsAll() {
    for (ItemOutfit* cell : Cells())
        cell->DeSelect();
}

void OutfitPanel::Update() {
    const int prices[] = {coinRequirePage1, coinRequirePage2, coinRequirePage3, coinRequirePage4};
    const int page = SwipeMenu::currentPage;
    // Pages count from 1, so page 3 takes prices[2], 3000 by default. On a page outside 1 to 4 the
    // last price stays.
    if (page >= 1 && page <= 4) coinRequire = prices[page - 1];
    SetFirstChildText(buttonUnlock, std::to_string(coinRequire));
    SetFirstChildText(buttonUnlockDisable, std::to_string(coinRequire));
    engine::Transform* shown = page >= 1 ? transform().GetChild(page - 1) : nullptr;
    currentPage = shown ? &shown->gameObject() : nullptr;
    const auto cells = PageCells();
    itemCount = static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](ItemOutfit* c) { return c->isUnlocked; }));
    // True for a fully owned page and also when no page is shown, as 0 unlocked equals 0 cells;
    // both buttons are hidden in either case.
    if (itemCount == static_cast<int>(cells.size())) {
        SetActive(buttonUnlock, false);
        SetActive(buttonUnlockDisable, false);
        return;
    }
    SetActive(buttonUnlock, true);
    const PlayerStats* stats = PlayerStats::Instance;
    // When coins are short both buttons are active, the disabled one in addition to the other.
    // Missing PlayerStats counts as short.
    SetActive(buttonUnlockDisable, !stats || stats->currentCoins < coinRequire);
}

void OutfitPanel::UnlockItem() {
    if (isRolling) return;
    // The disabled button covers the press when coins are short; a call from elsewhere is held to it too.
    const PlayerStats* stats = PlayerStats::Instance;
    if (!stats || stats->currentCoins < coinRequire) return;
    isRolling = true;
    // The upper bound of Range is exclusive, hence the + 1 to make 9 spins possible. At 0.2 s a
    // highlight, a run lasts about 1 to 1.8 s.
    rolling = StartRoutine(Roulette(SwipeMenu::currentPage, engine::Random::Range(kMinSpins, kMaxSpins + 1)));
}

engine::Routine OutfitPanel::Roulette(int page, int spins) {
    // Cells and lock states are taken once and share their indexes, which the plan uses. The cells
    // are held as Refs because the routine sleeps between highlights and a cell may be gone when
    // it resumes.
    std::vector<engine::Ref<ItemOutfit>> cells;
    std::vector<bool> locked;
    for (ItemOutfit* cell : PageCells()) {
        cells.emplace_back(cell);
        locked.push_back(!cell->isUnlocked);
    }
    const RoulettePlan plan = PlanRoulette(locked, spins);
    // One highlight that is also the purchase means a single locked cell, as longer runs have at
    // least kMinSpins highlights. It is bought at once, without a wait.
    if (plan.highlights.size() == 1 && plan.bought == plan.highlights.front()) {
        if (ItemOutfit* only = cells[static_cast<std::size_t>(plan.bought)].Get()) {
            only->HightLightItem();
            Buy(*only);
        }
        EndRoulette();
        co_return;
    }
    for (int index : plan.highlights) {
        // Checked before each highlight: turning the page during the run ends it here, before any
        // coins are spent.
        if (SwipeMenu::currentPage != page) {
            EndRoulette();
            co_return;
        }
        if (ItemOutfit* cell = cells[static_cast<std::size_t>(index)].Get()) cell->HightLightItem();
        co_await engine::Wait(kHighlightStep);
    }
    if (plan.bought >= 0)
        if (ItemOutfit* cell = cells[static_cast<std::size_t>(plan.bought)].Get()) Buy(*cell);
    EndRoulette();
}

// Spends before UpdateDisplay, so the refresh comes after the balance has changed. Unlock changes
// the cell on screen, while CostumeUnlock hands its name to PlayerStats.
void OutfitPanel::Buy(ItemOutfit& cell) {
    PlayerStats* stats = PlayerStats::Instance;
    if (stats) stats->SpendCoins(coinRequire);
    kalvo::sdk::AnalyticCommonParam::Add(kalvo::sdk::AnalyticCommonParam::spendMoneyBuySkin, coinRequire);
    if (stats) stats->UpdateDisplay();
    cell.Unlock();
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("UnlockSkin", kSoundVolume);
    if (stats) stats->CostumeUnlock(cell.GetItemName());
}

// Every way out of Roulette has to pass here, or isRolling would block the next purchase.
// Reselecting replaces the roulette highlight with the mark of the equipped outfit.
void OutfitPanel::EndRoulette() {
    DeSelectsAll();
    SelectCurrentOutFit();
    isRolling = false;
    rolling = {};
}

void OutfitPanel::WatchAdToGetCoin() {
    kalvo::sdk::FIRhelper::logEvent("watch_ad_to_get_coin");
    // The press is logged whatever the ad does, while the gift counter rises only when Show
    // returns 0. The reward looks up PlayerStats when it runs and captures nothing of the panel.
    const int shown = ShopAd::Show("outfit", [] {
        if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(kAdCoins);
    });
    if (shown == 0)
        kalvo::sdk::AnalyticCommonParam::Add(kalvo::sdk::AnalyticCommonParam::countGiftGetMoneyInSkin, 1);
}
