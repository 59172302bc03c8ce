#pragma once

namespace sdk {

// A small settings record kept in the preference store under "game_cf_isPlayChallege".
// No flow of the game reads it. Main thread only.
class GameConfig final {
public:
    int isPlayChallege = 1;

    // Sets every field to its default (isPlayChallege 1).
    void initDefault();
    // Reads the fields from the installed store; a missing key gives its default.
    void loadFromPlayerPrefs();
    // Writes the fields to the installed store at once.
    void savePlayerPrefs() const;
};

}  // namespace sdk
