#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/InfoOtherPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One slot of the opponent picker: a spinner while it loads, then the opponent's avatar, name and
// power, and the highlight of the spin. Its timed steps end when the picker hides.
class OtherPlayerObj final : public engine::Component {
public:
    // Seconds of the spinner's half turn, and the longest wait before the slot shows its opponent.
    static constexpr float kSpinnerSeconds = 4.0f;
    static constexpr float kMaxRevealSeconds = 0.5f;
    // Seconds between the blinks of a picked slot's highlight.
    static constexpr float kBlinkSeconds = 0.2f;
    // Defenders an opponent without any is attacked with.
    static constexpr int kDefaultDefenders = 5;

    // ---- Configured.
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::GameObject> selectImage;
    engine::Ref<engine::Text> namePlayer;
    engine::Ref<engine::Text> powerPlayer;

    // ---- State: the opponent this slot offers.
    InfoOtherPlayer infoOther;

    // Fills the slot: towers below level 1 are raised to 1, fewer than 1 defender become 5.
    void SetOtherInfo(const std::vector<OtherBuilding>& _buildingInfos, const std::string& otherId,
                      const std::string& otherName, int otherCoin, int otherDefWarrior, int world,
                      int otherAttackPower, const std::string& countryCode, const std::string& avt);
    void Select();
    void DeSelect();
    // The highlight blinks until the picker hides.
    void Pick();
    // The loading look: the spinner shown, name, power and avatar hidden.
    void setLoading();

private:
    engine::Routine Reveal(float wait);
    engine::Routine Blink();
    void ShowOpponent(bool shown);

    std::optional<engine::RoutineId> blinking;
};
