#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// The lose panel after the crowd died on the track: pays a consolation of 30 % of the amounts it
// is given, then fades in and counts it up. It offers no ad. Main thread only.
class LosePanel final : public engine::Component {
public:
    // Share of the given amounts paid, in percent.
    static constexpr int kConsolationPercent = 30;

    int bonuscoins = 0;
    // The counted-up part shown in the total text.
    int havestcoin = 0;
    int totalcoins = 0;
    // The part shown in the bonus text during the count-up.
    int temp = 0;
    // Fade-in time, seconds.
    float duration = 2.0f;
    // Configured: the texts (the bonus text's parent is hidden after the count-up) and the icon.
    engine::Ref<engine::Text> bonusCoinsText;
    engine::Ref<engine::Text> totalCoinsText;
    engine::Ref<engine::GameObject> iconBonus;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Pays (bonus + havesCoin) × 30 / 100 at once (clamped to the wallet's range) and shows
    // "+" it and "+0".
    void SetReward(int bonus, int havesCoin);

protected:
    void OnEnable() override;

private:
    // For 2 s after the fade: the total grows to `totalcoins` within the first second and the bonus
    // part shrinks; then the bonus line is hidden.
    engine::Routine CountUp();
    void SetBonusLineShown(bool shown);
};
