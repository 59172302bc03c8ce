#pragma once

#include "engine/core/Routine.h"

class BattleController;

// The scripted endings of a castle battle, run as timed sequences of the castle's BattleController
// after the ending test has set the game state to MENU. Win (`InvadeCastle`): the crowd storms the
// gate, the hero climbs into the castle and dances on it while the others dance below
// (`AlliesDance`, `ThrowKing`). Loss (`EnemiesDance`): the enemies turn to the camera and dance. Both
// close with the interstitial and the end-of-level panel. Each sequence looks its fighters up again
// after every wait and ends with its castle. Main thread only.
class BattleEndings final {
public:
    BattleEndings() = delete;

    // Seconds the allies stand idle before storming after a boss level, and otherwise.
    static constexpr double kBossLevelPause = 5.0;
    static constexpr double kLevelPause = 0.25;
    // Distance the crowd runs on towards the gate, world units.
    static constexpr float kStormDistance = 20.0f;
    // Seconds the allies shoot at the gate before it bursts.
    static constexpr double kGateShooting = 1.0;
    // Seconds of the allies' dance before the loss interstitial.
    static constexpr double kEnemyDanceSeconds = 4.5;
    // From this (advanced) level on, the wait before the win interstitial may be shorter.
    static constexpr int kShortWaitFromLevel = 7;

    // Win: idle pause, run on, shoot the gate, blow it up; then AlliesDance and ThrowKing together.
    [[nodiscard]] static engine::Routine InvadeCastle(BattleController& battle);
    // Every ally but member 0 turns to the camera and dances.
    [[nodiscard]] static engine::Routine AlliesDance(BattleController& battle);
    // The hero (member 0) enters the gate, reappears on the castle and dances; then the interstitial.
    [[nodiscard]] static engine::Routine ThrowKing(BattleController& battle);
    // Loss: every enemy turns to the camera and dances; then the interstitial.
    [[nodiscard]] static engine::Routine EnemiesDance(BattleController& battle);

    // A camera move that no ending starts: over 2 s the follow camera's pitch goes linearly to 10
    // and its follow offset's height and depth to 0 and −7, from where they were when it began.
    // Resumes every frame; ends after the last step or with its castle.
    [[nodiscard]] static engine::Routine followenemyDance(BattleController& battle);
    static constexpr double kFollowEnemySeconds = 2.0;
    static constexpr float kFollowEnemyPitch = 10.0f;
    static constexpr float kFollowEnemyHeight = 0.0f;
    static constexpr float kFollowEnemyDepth = -7.0f;

    // The seconds ThrowKing waits before the win interstitial at the (advanced) `level`; draws one
    // integer from the engine's random from level 7 on.
    [[nodiscard]] static double WinAdWait(int level);
};
