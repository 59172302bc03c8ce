#pragma once

// The state a fighter's animator records as last asked for; a trigger for the recorded state does
// nothing.
enum class AnimationStates {
    None = 0,
    Idle = 1,
    Running_Straight = 2,
    Running_And_Shooting_Straight = 3,
    ShowingOff = 4,
    Flipping = 5,
    Dancing = 6,
    Shooting_1 = 7,
    Shooting_2 = 8,
};
