#pragma once

#include <array>
#include <optional>
#include <string>

#include "content/scene/GameScene.h"

namespace engine {
class ScriptedFinger;
}  // namespace engine

namespace app {

// What the base looked like when the autoplay left it.
struct BaseReport {
    int world = 1;
    std::array<int, 5> levels{};  // by tower type
    int attack = 0, attackMax = 0;
    int defend = 0, defendMax = 0;
    int coins = 0;
    // "base  world 1  levels 2 1 1 1 1  attack 5/5  defend 5/5  coins 1700".
    [[nodiscard]] std::string Line() const;
};

// Answers the base screen's world-completion panel (all five towers at level 10): taps its button
// while it shows, then waits while the next world loads; true while it does either. `completing`
// carries the wait from frame to frame.
[[nodiscard]] bool AnswerWorldComplete(const content::GameScene& game, engine::ScriptedFinger& finger,
                                       bool& completing);

// The autoplay's visit to the player's base between two levels, as a player in a hurry makes it:
// it opens the build list, builds each tower up once (main tower first, in type order) where the
// coins cover it, buys attack and then defend warriors while the coins and the towers allow, and
// goes back to the menu; a world completed on the way is moved on to the next world. It never
// presses an ad button. Main thread only.
class BaseVisit final {
public:
    BaseVisit(content::GameScene game, engine::ScriptedFinger& finger);

    // True when a visit is worth making from the menu: the base tutorial waits, or the coins cover
    // a tower below the top level or a warrior. Needs the menu's base button.
    [[nodiscard]] bool Wanted() const;
    // True when the base comes before the menu's upgrades: its tutorial waits, or the main tower
    // lags behind `statLevel` (the attack level), a level for every kStatLevelsPerTower. The towers win
    // no castle battle and pay back little (a conquest's loot is a share of the opponent's coins
    // whatever the towers; over 100 levels the loot came to about a tenth of what the towers cost), so
    // the base keeps up with the attack level slowly and the upgrades get the rest.
    [[nodiscard]] bool ComesFirst(int statLevel) const;
    static constexpr int kStatLevelsPerTower = 8;
    // Taps the menu's base button and starts the visit.
    void Begin();
    // Moves the finger for the next frame; once back in the menu, returns the visit's report.
    [[nodiscard]] std::optional<BaseReport> BeforeFrame();
    // The base as it stands now.
    [[nodiscard]] BaseReport Report() const;

private:
    enum class Step { Enter, Towers, AttackWarriors, DefendWarriors, Leave, Done };

    [[nodiscard]] bool Tap(const engine::Ref<engine::GameObject>& button, const std::string& name);
    // Opens the build list when it is closed; true when it is open.
    [[nodiscard]] bool BuildListOpen();
    void NextTower();

    content::GameScene game;
    engine::ScriptedFinger& finger;
    Step step = Step::Done;
    int towerType = 0;
    bool completing = false;
};

}  // namespace app
