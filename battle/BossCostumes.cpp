/*
 * Picks a costume from the saved level when the boss starts and toggles the children of the head
 * anchor to match.
 */
#include "battle/BossCostumes.h"

#include <algorithm>

#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"

using kalvo::sdk::PlayerPrefsUtil;

int BossCostumes::ChooseCostume(int level) const {
    if (level > kRandomCostumeAboveLevel && costumesCount > 0) return engine::Random::Range(0, costumesCount);
    // Integer division gives each costume three levels: 3 to 5 give 0, and 24 gives 7, the last of
    // the default eight.
    return level / 3 - 1;
}

void BossCostumes::ShowCostume(int costume) {
    const engine::GameObject* anchorObject = headAnchor.Get();
    if (!anchorObject) return;
    const engine::Transform* anchor = &anchorObject->transform();
    // Capped by the real child count, so GetChild stays in range.
    const int count = std::min(costumesCount, anchor->childCount());
    for (int i = 0; i < count; ++i)
        anchor->GetChild(i)->gameObject().SetActive(i == costume);
}

void BossCostumes::Start() {
    ShowCostume(ChooseCostume(PlayerPrefsUtil::Level.Get()));
}
