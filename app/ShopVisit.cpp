/*
 * Plays a fixed shopping trip by stepping the scene and prints what each purchase changed. Run
 * waits for the store, reports old deliveries, then buys diamonds, coins, a weapon and an outfit
 * in that order, so diamonds come in before the coin pack costs some, and coins before the weapon
 * and outfit do. StepUntil drives the waits and adds to one frame count. A purchase that cannot go
 * ahead returns early, and the next one is still tried.
 */
#include "app/ShopVisit.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "core/GroupShopTab.h"
#include "core/ItemWeaponShop.h"
#include "core/Market.h"
#include "core/MarketItem.h"
#include "core/OutfitPanel.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/ShopWeaponPanel.h"
#include "core/SwipeMenu.h"
#include "core/UIController.h"
#include "engine/core/Scene.h"
#include "platform/Services.h"
#include "platform/SimulatedStore.h"
#include "sdk/InappHelper.h"

namespace app {
namespace {

using kalvo::sdk::InappHelper;
using kalvo::sdk::PlayerPrefsUtil;

constexpr double kStoreStartSeconds = 2.0;
constexpr double kAnswerSeconds = 2.0;
constexpr double kRouletteSeconds = 4.0;
constexpr const char* kDiamondPack = "diamond_pack_1";

int Diamonds() {
    return PlayerPrefsUtil::CurrentDiamond.Get();
}

std::string Change(const char* what, int before, int after) {
    return std::string(what) + " " + std::to_string(before) + " -> " + std::to_string(after);
}

}  // namespace

// Acts only when the store is the simulated one. Words other than the three tested, "complete"
// among them, leave the default outcome as it was.
void ScriptStore(const std::string& answers) {
    auto* store = dynamic_cast<platform::SimulatedStore*>(&platform::Services::Store());
    if (!store) return;
    using Outcome = platform::SimulatedStore::Outcome;
    if (answers == "cancel")
        store->SetDefaultOutcome(Outcome::Fail(platform::PurchaseFailureReason::UserCancelled));
    if (answers == "decline")
        store->SetDefaultOutcome(Outcome::Fail(platform::PurchaseFailureReason::PaymentDeclined));
    if (answers == "hold") store->SetDefaultOutcome(Outcome::Hold());
}

// Scene and game are kept as references, so both must outlive the visit.
ShopVisit::ShopVisit(engine::Scene& scene, const content::GameScene& game, Print print)
    : scene(scene), game(game), print(std::move(print)) {}

// Checks done before each step, so a condition that already holds costs no frame, and gives up
// once the scene's clock, not the wall clock, has advanced by the given seconds. The result is the
// visit's running total, not the frames of this call.
int ShopVisit::StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = scene.time().time + seconds;
    while (!done() && scene.time().time < end) {
        scene.StepFrames(1);
        ++frames;
        if (afterFrame) afterFrame();
    }
    return frames;
}

int ShopVisit::Run() {
    // Both are read before the first step, since the store can deliver earlier purchases while it
    // starts.
    const std::size_t journalStart = platform::Services::Journal().Entries().size();
    const int diamondsBefore = Diamonds();
    StepUntil([] { return InappHelper::Instance && InappHelper::Instance->IsInitialized(); },
              kStoreStartSeconds);
    if (!InappHelper::Instance || !InappHelper::Instance->IsInitialized()) {
        print("shop  the store did not start: nothing bought");
        return frames;
    }
    // Must precede BuyDiamonds, whose own purchase could otherwise be listed as redelivered.
    ReportRedelivered(journalStart, diamondsBefore);
    BuyDiamonds();
    BuyCoins();
    BuyWeapon();
    BuyOutfit();
    return frames;
}

void ShopVisit::ReportRedelivered(std::size_t journalStart, int diamondsBefore) {
    const auto entries = platform::Services::Journal().Entries();
    const InappHelper& inapp = *InappHelper::Instance;
    for (std::size_t i = journalStart; i < entries.size(); ++i) {
        if (entries[i].service != "store" || entries[i].call != "processPurchase") continue;
        const std::string& args = entries[i].args;  // "<sku> <tx> Complete"
        const std::size_t space = args.find(' ');
        const std::string sku = args.substr(0, space);
        // For "a t1 Complete" the spaces are at 1 and 4, so tx takes 4 - 1 - 1 = 2 characters,
        // "t1". Without a second space the length wraps to a huge value and substr stops at the
        // end of the text.
        const std::string tx = space == std::string::npos
                                   ? std::string()
                                   : args.substr(space + 1, args.find(' ', space + 1) - space - 1);
        auto it = inapp.listCurr.listWithSku.find(sku);
        const std::string id = it == inapp.listCurr.listWithSku.end() ? "?" : it->second->id;
        // With several deliveries, each line shows the whole change since the visit began, not the
        // share of its own purchase.
        print("purchase  " + id + "  sku " + sku + "  " + tx + "  redelivered  " +
              Change("diamonds", diamondsBefore, Diamonds()));
    }
}

// Needs InappHelper::Instance, which Run has checked. The balance is read again only after the
// wait, so the line can show what was credited meanwhile.
void ShopVisit::BuyDiamonds() {
    const int before = Diamonds();
    std::optional<kalvo::sdk::PurchaseCallback> answer;
    InappHelper& inapp = *InappHelper::Instance;
    const auto found = inapp.listCurr.listWithId.find(kDiamondPack);
    const std::string sku = found == inapp.listCurr.listWithId.end() ? "?" : found->second->sku;
    const std::string price = inapp.getPrice(kDiamondPack);
    inapp.BuyPackage(kDiamondPack,
                     [&answer](const kalvo::sdk::PurchaseCallback& result) { answer = result; });
    StepUntil([&] { return answer.has_value(); }, kAnswerSeconds);
    const std::string status = answer ? "status " + std::to_string(answer->status) : "no answer";
    print("shop  market  " + std::string(kDiamondPack) + "  sku " + sku + "  " + price + "  " + status +
          "  " + Change("diamonds", before, Diamonds()));
}

void ShopVisit::BuyCoins() {
    for (const Market::Entry& entry : Market::LoadEntries()) {
        // Other types are passed over; the first GOLD entry ends the loop whether or not it can be
        // paid for.
        if (entry.type != static_cast<int>(PackType::GOLD)) continue;
        const int before = Diamonds();
        const std::string pack =
            "GOLD +" + std::to_string(entry.content) + " for " + std::to_string(entry.price) + " diamonds  ";
        if (before < entry.price) {
            print("shop  market  " + pack + Change("diamonds", before, before) + "  too few diamonds");
            return;
        }
        if (PlayerStats* stats = PlayerStats::Instance) stats->SpendDiamond(entry.price);
        MarketItem::Grant(PackType::GOLD, entry.content);
        print("shop  market  " + pack + Change("diamonds", before, Diamonds()));
        return;
    }
}

void ShopVisit::BuyWeapon() {
    auto* strip = scene.FindObjectOfType<ShopWeaponPanel>(true);
    PlayerStats* stats = PlayerStats::Instance;
    if (!strip || !stats) return;
    ItemWeaponShop* cheapest = nullptr;
    // Finds the lowest price among locked coin cards. The strict comparison keeps the first of
    // equals: 500, 300, 300 picks the second card.
    for (ItemWeaponShop* card : strip->Cards())
        if (card->unlockType == UnlockType::COIN && !card->isUnlocked && card->coinPrice > 0 &&
            (!cheapest || card->coinPrice < cheapest->coinPrice))
            cheapest = card;
    if (!cheapest) return;
    const std::string line = "shop  weapon  " + cheapest->WeaponName() + " for " +
                             std::to_string(cheapest->coinPrice) + " coins  ";
    cheapest->CheckToUnlockItem();
    if (cheapest->isUnlocked)
        print(line + "equipped " + PlayerPrefsUtil::CurrentWeaponItem.Get());
    else
        print(line + "too few coins (" + std::to_string(stats->currentCoins) + ")");
}

void ShopVisit::BuyOutfit() {
    UIController* ui = game.ui.Get();
    if (!ui) return;
    ui->OpenShopPanel();
    // A condition that is never true makes StepUntil a plain wait, here for the reveal plus a
    // small margin before the tab group is looked up.
    StepUntil([] { return false; }, GroupShopTab::kRevealSeconds + 0.05);
    auto* group = scene.FindObjectOfType<GroupShopTab>();
    if (!group || group->listTabs.size() < 2 || !group->listTabs[1]) return;
    group->OnTabSelect(*group->listTabs[1].Get());
    StepUntil([] { return false; }, 0.05);
    auto* panel = scene.FindObjectOfType<OutfitPanel>();
    if (!panel) return;
    // Noted before the roulette, because the scene runs on while it rolls; an owned list that is
    // unchanged afterwards means nothing was bought.
    const std::string owned = PlayerPrefsUtil::ItemOwned.Get();
    const int page = SwipeMenu::currentPage;
    const int price = panel->coinRequire;
    const int coins = PlayerStats::Instance ? PlayerStats::Instance->currentCoins : 0;
    if (coins < price) {
        print("shop  outfit  page " + std::to_string(page) + "  too few coins (" + std::to_string(coins) +
              ")");
        return;
    }
    panel->UnlockItem();
    // The Ref is tested each frame, so the wait ends when the panel is gone, when the roll stops,
    // or after kRouletteSeconds.
    StepUntil([panel = engine::Ref<OutfitPanel>(panel)] { return !panel || !panel->isRolling; },
              kRouletteSeconds);
    const std::string bought = PlayerPrefsUtil::CurrentItemOutfit.Get();
    if (PlayerPrefsUtil::ItemOwned.Get() == owned)
        print("shop  outfit  page " + std::to_string(page) + "  nothing bought");
    else
        print("shop  outfit  page " + std::to_string(page) + "  " + bought + " for " + std::to_string(price) +
              " coins");
}

}  // namespace app
