#pragma once

#include "base/InfoOtherPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Myapi {
struct EnemyRevengerObj;
}  // namespace Myapi

class HistoryAttack;

// One row of the revenge list: the raider's name, a random avatar, its flag and the Revenge button.
class OtherPlayerInfo final : public engine::Component {
public:
    // ---- Configured.
    engine::Ref<engine::Text> namePlayer;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> flag;
    engine::Ref<engine::GameObject> revengeBtn;

    // ---- State.
    engine::Ref<HistoryAttack> history;
    // The raider as an opponent: its towers at level 1 or more, the defenders the server sent.
    InfoOtherPlayer enemy;

    // Fills the row from `otherAttack`; an empty name takes a bot name and a country code shorter
    // than 2 characters a random supported one, both written back into `otherAttack`.
    void Init(Myapi::EnemyRevengerObj& otherAttack, HistoryAttack& historyAttack);
    // The Revenge button.
    void Revenge();
};
