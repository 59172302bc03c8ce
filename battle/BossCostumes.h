#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The castle boss's costume: when the boss is first active exactly one child of `headAnchor` is
// shown, drawn anew on every try of the level. Main thread only.
class BossCostumes final : public engine::Component {
public:
    // Configured: the object whose first `costumesCount` children are the costumes.
    engine::Ref<engine::GameObject> headAnchor;
    int costumesCount = 8;

    // Above this level the costume is drawn at random instead of following the level.
    static constexpr int kRandomCostumeAboveLevel = 24;

    // The costume for `level`: random from 0 to costumesCount − 1 above kRandomCostumeAboveLevel,
    // else level / 3 − 1 (−1 below level 3: none is shown).
    [[nodiscard]] int ChooseCostume(int level) const;
    // Shows child `costume` of `headAnchor` and hides the other costumes (out of range: all hidden).
    void ShowCostume(int costume);

protected:
    void Start() override;
};
