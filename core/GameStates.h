#pragma once

// The state of the current run, held by `GameMaster`. Values are fixed: other subsystems store and
// compare them.

// Which screen the game is in.
enum class GAME_STATES {
    MENU = 0,     // menus are shown
    INGAME = 1,   // from the tap to play until the level ends
    ENDGAME = 2,  // after a game over on the track or from the castle's first detector
};

// What the crowd does during a run; switched only by the crowd movement.
enum class INGAME_STATES {
    USUAL_BEHAVIOR = 0,  // running and steering
    TURNING = 1,         // at least one member is on its turn
};

// Phase of the castle battle.
enum class ENDGAME_STATES {
    PRE_BATTLE = 0,          // between the castle's two detectors: the crowd walks on by itself
    DEPLOYMENT_STARTED = 1,  // the troops are being deployed
    FIGHTING = 2,            // the battle runs
};
