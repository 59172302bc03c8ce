/*
 * Pays out a consolation reward and animates it on the panel. SetReward computes the amount,
 * credits it at once and sets both labels; OnEnable fades the panel in, then CountUp shifts the
 * amount from the bonus label to the total label, reading the totalcoins that SetReward stored.
 */
#include "core/LosePanel.h"

#include <cstdint>
#include <string>

#include "core/PlayerStats.h"
#include "core/RewardedOffer.h"
#include "engine/core/Transform.h"

namespace {

constexpr double kCountUpSeconds = 2.0;

void Show(const engine::Ref<engine::Text>& text, int value) {
    if (engine::Text* target = text.Get()) target->SetText("+" + std::to_string(value));
}

}  // namespace

void LosePanel::SetReward(int bonus, int havesCoin) {
    SetBonusLineShown(true);
    // Widening to 64 bits first keeps the sum and the product from overflowing int; the division
    // drops any fraction.
    totalcoins = rewarded_offer::ClampCoins((std::int64_t{bonus} + havesCoin) * kConsolationPercent / 100);
    bonuscoins = bonus;
    havestcoin = havesCoin;
    temp = bonus;
    Show(bonusCoinsText, totalcoins);
    Show(totalCoinsText, 0);
    if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(totalcoins);
}

void LosePanel::OnEnable() {
    StartRoutine(rewarded_offer::FadeIn(canvasGroup, duration, {bonusCoinsText, totalCoinsText},
                                        [this] { StartRoutine(CountUp()); }));
}

engine::Routine LosePanel::CountUp() {
    return rewarded_offer::CountUp(
        kCountUpSeconds,
        [this](double t) {
            // From here havestcoin and temp hold the displayed split, no longer the SetReward
            // inputs.
            havestcoin = rewarded_offer::CountUpShare(totalcoins, t);
            temp = rewarded_offer::CountUpShare(totalcoins, 1.0 - t);
            Show(totalCoinsText, havestcoin);
            Show(bonusCoinsText, temp);
        },
        [this] { SetBonusLineShown(false); });
}

void LosePanel::SetBonusLineShown(bool shown) {
    if (engine::Text* text = bonusCoinsText.Get())
        if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(shown);
    if (engine::GameObject* icon = iconBonus.Get()) icon->SetActive(shown);
}
