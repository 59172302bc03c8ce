#pragma once

#include "battle/CharacterAnimator.h"

// The animator of a crowd soldier (a neutral soldier before it joins). No behaviour of its own yet:
// the troop animator replaces this declaration.
class AllyTroopAnimator final : public CharacterAnimator {};
