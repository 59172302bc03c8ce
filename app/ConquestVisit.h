#pragma once

#include <optional>
#include <string>

#include "content/scene/GameScene.h"

namespace engine {
class ScriptedFinger;
}  // namespace engine

namespace app {

// What one conquest came to.
struct ConquestReport {
    bool win = false;
    std::string opponent;
    bool bot = false;
    int world = 1;
    int loot = 0;
    int defendersLost = 0;
    int warriorsLost = 0;
    int chances = 0;
    // False when no fight took place: a world completed on the way and the visit went back.
    bool fought = true;
    // "conquest win   vs Mia (server)  world 1  loot 1204  defenders lost 2  warriors lost 1  chances 0".
    [[nodiscard]] std::string Line() const;
};

// The autoplay's conquest from the menu or the fight notice: it searches, starts the picker's spin,
// fights the opponent it lands on, reads the result and goes back to the menu. A world completed
// before the fight (the base screen's panel hides the picker) is moved on to the next world and the
// visit goes back without a fight. Main thread only.
class ConquestVisit final {
public:
    ConquestVisit(content::GameScene game, engine::ScriptedFinger& finger);

    // True when the fight notice offers an attack, or from level 5 the menu's attack button shows
    // with a chance left.
    [[nodiscard]] bool Wanted() const;
    // Taps the attack button and starts the visit.
    void Begin();
    // Moves the finger for the next frame; back in the menu, returns the conquest's report.
    [[nodiscard]] std::optional<ConquestReport> BeforeFrame();
    // What the visit waits for now, for the autoplay's give-up line.
    [[nodiscard]] std::string WaitingFor() const;

private:
    enum class Step { Search, Fight, Battle, Result, Leave, Done };

    content::GameScene game;
    engine::ScriptedFinger& finger;
    Step step = Step::Done;
    int resultFrames = 0;
    int leaveFrames = 0;
    int leaveWaitFrames = 0;
    int warriorsBefore = 0;
    bool completing = false;
    ConquestReport report;
};

}  // namespace app
