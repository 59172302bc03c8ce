#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "server/ApiRecords.h"

class OtherPlayerInfo;

// The revenge list of the base screen: one row per player who raided the base, each with a
// Revenge button. Rows live until the next Init. Main thread only.
class HistoryAttack final : public engine::Component {
public:
    // ---- Configured.
    // Shown when Revenge is pressed without an attack chance.
    engine::Ref<engine::GameObject> noChanceAtk;
    // The rows' parent and the row template (its root carries an OtherPlayerInfo).
    engine::Ref<engine::GameObject> contentHolder;
    engine::Template rowTemplate;

    // ---- State: the rows now shown and the entries they show (with the rows' fixes), in order.
    std::vector<engine::Ref<OtherPlayerInfo>> listItem;
    std::vector<Myapi::EnemyRevengerObj> entries;

    // Replaces the rows by one per raider, in order.
    void Init(const std::vector<Myapi::EnemyRevengerObj>& others);
    // A row's Revenge: without an attack chance the notice, else the base screen's revenge.
    void RevengeOtherPlayer(const struct InfoOtherPlayer& other);
};
