/*
 * Answers the reward panels that follow a level by tapping their buttons, and records what each
 * one gave. Answer picks the panel on show and hands it to its handler, which either takes the
 * rewarded ad through TakeAd or taps its way on. A true result means a tap was made or a wait is
 * still going on, so the caller has to keep calling. The flags and times that span those calls
 * last until Reset, while the count of results seen carries on through the run.
 */
#include "app/RewardAnswers.h"

#include "ads/AdsHelper.h"
#include "core/BonusGiftPanel.h"
#include "core/CheckReward.h"
#include "core/ChestPanelController.h"
#include "core/LosePanel.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/SurpriseGiftPanel.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Clock.h"

namespace app {

namespace {

bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// False for a missing root or child as well as for a hidden one.
bool ChildActive(const engine::Ref<engine::GameObject>& root, std::string_view name) {
    engine::Transform* child = root ? root->transform().Find(name) : nullptr;
    return child && child->gameObject().activeInHierarchy();
}

template <class T>
T* On(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

void Add(std::string& line, std::string_view name, const std::string& value) {
    if (!value.empty()) line += "  " + std::string(name) + " " + value;
}

}  // namespace

// The menu's spending uses this too; without an ads helper there is no pause to wait for.
bool RewardedAdPaused() {
    const kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance;
    return ads && ads->checkShowGift() == 2;  // 2: too soon after the last show
}

std::string RewardReport::Line() const {
    std::string line;
    Add(line, "result", result);
    Add(line, "lose", lose);
    Add(line, "gift", gift);
    Add(line, "chests", chests);
    Add(line, "surprise", surprise);
    // Each part starts with two spaces and substr drops one, so "  result +50" becomes "  rewards:
    // result +50".
    return line.empty() ? line : "  rewards:" + line.substr(1);
}

RewardAnswers::RewardAnswers(content::GameScene game, engine::ScriptedFinger& finger)
    : game(std::move(game)), finger(finger) {}

// The results counter is left alone on purpose: clearing it would make each result look like the
// run's first, and its ad would never be taken.
void RewardAnswers::Reset() {
    rewards = {};
    adPressTime = -1.0f;
    pauseWaitFrom = -1.0f;
    resultAd = giftAd = surpriseAd = keysAd = false;
    resultSeen = giftSeen = false;
    chestsOpened = chestCoins = 0;
    chestOutfit.clear();
}

bool RewardAnswers::Answer() {
    const UIController* ui = game.ui.Get();
    if (!ui) return false;
    if (Active(ui->winPanel)) return AnswerResult();
    if (Active(ui->losePanel)) return AnswerLose();
    if (Active(ui->bonusGiftPanel)) return AnswerGift();
    if (Active(ui->surpriseGift)) return AnswerSurprise();
    if (Active(ui->chestRewardPanel)) return AnswerChestRoom();
    return false;
}

bool RewardAnswers::WaitingForAd(bool pressed) const {
    // Game time limits the wait, so a show that never pays cannot hold the autoplay forever.
    if (!pressed || adPressTime < 0.0f || engine::Time::time() - adPressTime >= kAdWaitSeconds) return false;
    // A press that started no show (no ad, or too soon after the last) is not waited for.
    const kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance;
    // Both values are in milliseconds; a show time at or after the press means this press started
    // the show.
    return ads && ads->tGiftShow >= adPressMs;
}

bool RewardAnswers::WaitForAdPause() {
    if (!RewardedAdPaused()) return false;
    const float now = engine::Time::time();
    // The start is set once and kept until Reset, so repeated calls share one time allowance and
    // do not restart it.
    if (pauseWaitFrom < 0.0f) pauseWaitFrom = now;
    return now - pauseWaitFrom < kAdPauseWaitSeconds;
}

// The caller's flag allows one press per offer. The first call taps and notes both clocks; later
// calls only report whether the ad is still worth waiting for, and false sends the caller on to
// its other buttons.
bool RewardAnswers::TakeAd(const std::string& path, bool& pressed) {
    if (!pressed) {
        if (!Tap({path})) return false;
        pressed = true;
        adPressTime = engine::Time::time();
        adPressMs = engine::Clock::NowMilliseconds();
        return true;
    }
    return WaitingForAd(pressed);
}

bool RewardAnswers::Tap(std::initializer_list<std::string> paths) {
    const UIController* ui = game.ui.Get();
    engine::GameObject* canvas = game.canvas.Get();
    if (!ui || !canvas) return false;
    // Paths are tried in order and the first active one is tapped, so the preferred button belongs
    // first.
    for (const std::string& path : paths) {
        engine::Transform* found = canvas->transform().Find(path);
        if (!found) {
            // Paths are given from the panel down; the panel sits under the canvas or the end panel.
            for (engine::Transform* child : canvas->transform().Children())
                if ((found = child->Find(path))) break;
        }
        if (found && found->gameObject().activeInHierarchy()) {
            // The finger gets the path as the caller gave it, even when the button was found one
            // level further down.
            finger.TapElement(path);
            return true;
        }
    }
    return false;
}

bool RewardAnswers::AnswerResult() {
    const UIController* ui = game.ui.Get();
    const CheckReward* panel = On<CheckReward>(ui->winPanel);
    if (!panel) return Tap({"winPanel/continueButton", "winPanel/skipButton"});
    // The run's first result shows its plain reward, as a newcomer would take it.
    if (!resultSeen) {
        resultSeen = true;
        ++results;
    }
    if (results > 1 && !panel->isWatchAd) {
        // The pause is waited out only before the press; afterwards TakeAd does the waiting.
        if (!resultAd && WaitForAdPause()) return true;
        if (TakeAd("winPanel/watchAdsButton", resultAd)) return true;
    }
    // Rewritten on each call, so the line ends with the ad's bonus once the panel marks the ad as
    // watched.
    rewards.result = "+" + std::to_string(panel->isWatchAd ? panel->adRewardBonus : panel->totalCoin);
    return Tap({"winPanel/continueButton", "winPanel/skipButton"});
}

bool RewardAnswers::AnswerLose() {
    if (const LosePanel* panel = On<LosePanel>(game.ui->losePanel))
        rewards.lose = "+" + std::to_string(panel->totalcoins);
    return Tap({"losePanel/continueButton"});
}

bool RewardAnswers::AnswerGift() {
    const engine::Ref<engine::GameObject>& root = game.ui->bonusGiftPanel;
    const BonusGiftPanel* panel = On<BonusGiftPanel>(root);
    // A press keeps the offer alive after its button disappears, so the wait for the ad goes on.
    const bool offer = ChildActive(root, "watchAdsButton") || giftAd;
    if (panel && !giftSeen) {
        giftSeen = true;
        rewards.gift = std::to_string(kalvo::sdk::PlayerPrefsUtil::ProcessGiftBonus.Get()) + "%";
    }
    // The text itself serves as the once-only mark. It can grow over several calls from "40%" to
    // "40% offer coins" and then "40% offer coins taken".
    if (offer && panel && rewards.gift.find("offer") == std::string::npos) {
        const PlayerStats* stats = PlayerStats::Instance;
        const bool coins = stats && (stats->unlockAllItems || panel->currentGiftIcon.empty());
        rewards.gift += " offer " + (coins ? std::string("coins") : panel->currentGiftIcon);
    }
    // An active continue button means there is nothing left to wait for, so the ad is skipped and
    // the tap below closes the panel.
    if (offer && !ChildActive(root, "continueButton") && TakeAd("bonusGiftPanel/watchAdsButton", giftAd))
        return true;
    if (giftAd && ChildActive(root, "continueButton") && rewards.gift.find("taken") == std::string::npos)
        rewards.gift += " taken";
    return Tap({"bonusGiftPanel/continueButton", "bonusGiftPanel/skipButton"});
}

bool RewardAnswers::AnswerSurprise() {
    const engine::Ref<engine::GameObject>& root = game.ui->surpriseGift;
    const SurpriseGiftPanel* panel = On<SurpriseGiftPanel>(root);
    if (!ChildActive(root, "continueButton") && TakeAd("surpriseGift/WatchAds", surpriseAd)) return true;
    // "none" is provisional: a later call replaces it once the continue button shows.
    if (panel && ChildActive(root, "continueButton"))
        rewards.surprise =
            panel->iconReward.empty() ? "+" + std::to_string(panel->coinReward) : panel->iconReward;
    else
        rewards.surprise = "none";
    return Tap({"surpriseGift/continueButton", "surpriseGift/skipButton"});
}

bool RewardAnswers::AnswerChestRoom() {
    const engine::Ref<engine::GameObject>& root = game.ui->chestRewardPanel;
    const ChestPanelController* room = On<ChestPanelController>(root);
    // While keys remain the room is not left, even if no chest can be tapped on this call.
    if (room && room->currentkey > 0) {
        keysAd = false;  // the keys came: the next offer is a new one
        for (int i = 0; i < static_cast<int>(room->chests.size()); ++i) {
            const ChestController* chest = room->chests[static_cast<std::size_t>(i)].Get();
            if (!chest || !chest->canOpen || !chest->gameObject().activeInHierarchy()) continue;
            // A chest whose element cannot be tapped is passed over for the next one.
            if (!Tap({"Chests/Chest" + std::to_string(i)})) continue;
            NoteChestTap(i);
            return true;
        }
        return true;  // waiting for a chest to become openable
    }
    if (ChildActive(root, "getMoreKeysButton") && TakeAd("chestRewardPanel/getMoreKeysButton", keysAd))
        return true;
    return Tap({"chestRewardPanel/continueButton", "chestRewardPanel/skipButton"});
}

// Called right after a successful tap, with an index the caller took from the same chest list; the
// index is not checked again here.
void RewardAnswers::NoteChestTap(int index) {
    const ChestPanelController* room = On<ChestPanelController>(game.ui->chestRewardPanel);
    const ChestController* chest = room ? room->chests[static_cast<std::size_t>(index)].Get() : nullptr;
    if (!chest) return;
    ++chestsOpened;
    // Coins add up but only the latest item name is kept: chests of 50 coins, 30 coins and an item
    // X read "3 +80 X".
    if (chest->itemName.empty())
        chestCoins += chest->coinReward;
    else
        chestOutfit = chest->itemName;
    rewards.chests = std::to_string(chestsOpened) + " +" + std::to_string(chestCoins) +
                     (chestOutfit.empty() ? "" : " " + chestOutfit);
}

}  // namespace app
