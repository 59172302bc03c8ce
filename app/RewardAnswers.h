#pragma once

#include <cstdint>
#include <string>

#include "content/scene/GameScene.h"

namespace engine {
class ScriptedFinger;
}  // namespace engine

namespace app {

// What the reward screens of one level paid, as the run's second line reports it.
struct RewardReport {
    std::string result;    // "+240", or empty when no result panel came
    std::string lose;      // "+32", or empty
    std::string gift;      // "20%" and, on the full bar, " offer head7" (" taken" when granted)
    std::string chests;    // "5 +512 head12": chests opened, their coins and outfit
    std::string surprise;  // "+2311" or "head9"; "none" when the box stayed closed

    // "  rewards: result +240  gift 20%"; empty when no reward screen came.
    [[nodiscard]] std::string Line() const;
};

// True while the rewarded ads' minimum pause after the last show runs: a press now would show nothing.
[[nodiscard]] bool RewardedAdPaused();

// The player on the reward screens: on the result panel, the gift bar, the surprise gift and the
// chest room it takes each offered ad once and waits up to 8 s for it to pay, then goes on with
// continue or skip. Rewarded ads come at most every 30 s, so the result panel's ad, which pays three
// times the level's coins (more than a box's 1000 to 3999 coins, two chest keys or an outfit, which
// does nothing in a battle), is taken on every result but the run's first, after waiting (up to 30 s)
// for the pause since the last rewarded ad to end; the later screens' ads then start only when the
// pause allows. Chests are tapped only when they can open. Main thread only.
class RewardAnswers final {
public:
    static constexpr float kAdWaitSeconds = 8.0f;
    // Longest wait on the result panel for the pause between two rewarded ads to end.
    static constexpr float kAdPauseWaitSeconds = 30.0f;

    RewardAnswers(content::GameScene game, engine::ScriptedFinger& finger);

    // At each level's start: forgets the last level's screens.
    void Reset();
    // Presses one button of a shown reward screen; false when none is shown or nothing is due.
    bool Answer();
    [[nodiscard]] const RewardReport& report() const { return rewards; }

private:
    bool AnswerResult();
    bool AnswerLose();
    bool AnswerGift();
    bool AnswerSurprise();
    bool AnswerChestRoom();
    // Presses the ad button at `path` once per screen showing, then waits for it; true while busy.
    bool TakeAd(const std::string& path, bool& pressed);
    [[nodiscard]] bool WaitingForAd(bool pressed) const;
    // True while the pause after the last rewarded ad runs, for at most kAdPauseWaitSeconds a level.
    bool WaitForAdPause();
    float pauseWaitFrom = -1.0f;
    bool Tap(std::initializer_list<std::string> paths);
    void NoteChestTap(int index);

    content::GameScene game;
    engine::ScriptedFinger& finger;
    RewardReport rewards;
    float adPressTime = -1.0f;
    std::int64_t adPressMs = 0;
    bool resultAd = false, giftAd = false, surpriseAd = false, keysAd = false;
    bool resultSeen = false, giftSeen = false;
    // Result screens seen in this run.
    int results = 0;
    int chestsOpened = 0;
    int chestCoins = 0;
    std::string chestOutfit;
};

}  // namespace app
