#pragma once

#include <string>
#include <vector>

#include "core/ButtonController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BuildingInfo;

// The tower-info popup of the base screen: the picked tower's current and next values (or, at the
// highest level, its values alone), its icons, its level stars and its own upgrade button.
// Configured fields are set before Awake; any may be missing. Main thread only.
class TowerInfoUI final : public engine::Component {
public:
    // What one row shows.
    struct Row {
        int damage = 0;
        int hp = 0;
        int amount = 0;
    };

    // ---- Configured: the three rows and what each shows.
    engine::Ref<engine::GameObject> next;
    engine::Ref<engine::GameObject> current;
    engine::Ref<engine::GameObject> max;
    engine::Ref<engine::Image> currentIcon, nextIcon, maxIcon;
    engine::Ref<engine::Image> currentIconTower, nextIconTower, maxIconTower;
    engine::Ref<engine::Text> currentDamageTxt, currentHpTxt, currentAmountTxt;
    engine::Ref<engine::Text> nextDamageTxt, nextHpTxt, nextAmountTxt;
    engine::Ref<engine::Text> maxDamageTxt, maxHpTxt, maxAmountText;
    engine::Ref<ButtonController> upgradeBtn;
    engine::Ref<engine::GameObject> upgradeBtnDisable;
    // Five star places, each with a first and a second star.
    engine::Ref<engine::GameObject> levelStar;
    // Unit icons (0 warriors, 1 hero) and the frames of the amount rows.
    std::vector<std::string> iconAlly;
    std::vector<std::string> icon;

    // Shows the popup for `tower` in `world`: stars for its level; at the highest level only the
    // max row (with `now`), else the current row (`now`) and the next row (`after`). `unitIcon` is
    // the index into iconAlly, or -1 to hide the unit icons; `showAmount` shows the amount texts
    // (framed by icon 0).
    void Fill(const BuildingInfo& tower, int world, const Row& now, const Row& after, int unitIcon,
              bool showAmount);
};
