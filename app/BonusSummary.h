#pragma once

#include <string>

namespace app {

// What a newcomer reads about a bonus level in the run's output: for the tap-to-spawn arena its
// outcome, waves, enemies shot and fallen, allies sent and fallen and the bullets fired by each side;
// for the final-bonus chest the members lined up and the coins it counted. Watched frame by frame
// while a level is played (the level's objects go when it is torn down). Main thread only.
class BonusSummary final {
public:
    // A level starts: forgets the last one and notes the bullets fired so far.
    void Begin();
    // Reads the bonus level's controllers, if one is being played.
    void Watch();
    // "bonus arena  win   waves 5  enemies 42  …" or "bonus chest  members 1  coins +300", or empty
    // when the level was not a bonus level.
    [[nodiscard]] std::string Line() const;

private:
    enum class Kind { None, Arena, Chest };
    Kind kind = Kind::None;
    bool decided = false;
    bool won = false;
    int waves = 0;
    int enemies = 0;
    int shot = 0;
    int deadZone = 0;
    int allies = 0;
    int fallen = 0;
    int members = 0;
    int coins = 0;
    int allyBulletsAtStart = 0;
    int enemyBulletsAtStart = 0;
    int allyBullets = 0;
    int enemyBullets = 0;
};

}  // namespace app
