#pragma once

#include <vector>

#include "base/InfoOtherPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BuildingPanel;
class OtherPlayerObj;

// The opponent picker of the base screen: up to nine opponents in slots, a slot-machine spin of the
// highlight that lands on one, its card with the strength of its loaded base, and the Fight button.
// Every pending step stops when the picker hides. Main thread only.
class RandomPlayer final : public engine::Component {
public:
    static constexpr int kSlotCount = 9;
    // Spins go on while their count is below a number drawn before each one from this range.
    static constexpr int kMinSpins = 15;
    static constexpr int kMaxSpins = 24;
    // Seconds between spins; before the start button shows; from the pick to the card.
    static constexpr float kSpinSeconds = 0.15f;
    static constexpr float kStartDelay = 1.5f;
    static constexpr float kCardDelay = 2.0f;
    // The start button's hint shows while the base tutorial is below this step.
    static constexpr int kHintTutorialStep = 4;

    // ---- Configured.
    engine::Ref<BuildingPanel> buildingPanel;
    // The holder of the nine slots (each carries an OtherPlayerObj).
    engine::Ref<engine::GameObject> parentT;
    // Its child 1 is a tutorial hint.
    engine::Ref<engine::GameObject> startBtn;
    engine::Ref<engine::GameObject> fightBtn;
    // The chosen opponent's card.
    engine::Ref<engine::GameObject> opponentPanel;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> atk;
    engine::Ref<engine::Text> hp;
    engine::Ref<engine::Text> power;
    engine::Ref<engine::Text> world;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Image> flag;

    // ---- State.
    engine::Ref<OtherPlayerObj> currentSelect;
    int last = -1;

    // Fills the slots with the first nine opponents and hides the others; the start button shows
    // 1.5 s later when there is any.
    void Init(const std::vector<InfoOtherPlayer>& otherPlayerObjs);
    // The start button: the spin, the pick and, 2 s later, the loaded opponent's card.
    void StartRandom();
    // The Fight button, once the card shows: the attack on the chosen opponent.
    void PrepareTheFight();
    // Spins of the last spin run.
    [[nodiscard]] int spinCount() const { return spins; }

protected:
    void OnEnable() override;

private:
    [[nodiscard]] OtherPlayerObj* Slot(int index) const;
    engine::Routine ShowStartLater();
    engine::Routine Spin();
    void ShowCard();

    int filled = 0;
    int spins = 0;
};
