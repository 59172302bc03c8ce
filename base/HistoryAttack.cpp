/*
 * Rebuilds the rows of raiders and passes a row's revenge on to the base screen. Each row
 * completes its own entry and shows it. A press comes back through `RevengeOtherPlayer`, which
 * lets it through only while an attack chance is left.
 */
#include "base/HistoryAttack.h"

#include "base/BuildingSystem.h"
#include "base/InfoOtherPlayer.h"
#include "base/OtherPlayerInfo.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

using kalvo::sdk::PlayerPrefsUtil;

void HistoryAttack::Init(const std::vector<Myapi::EnemyRevengerObj>& others) {
    for (const engine::Ref<OtherPlayerInfo>& row : listItem)
        if (OtherPlayerInfo* item = row.Get()) scene().Destroy(&item->gameObject());
    listItem.clear();
    // Copied before the rows are built, because each row gets a reference into `entries` and may
    // write to it; the caller's list stays unchanged.
    entries = others;
    engine::GameObject* holder = contentHolder.Get();
    if (!holder) holder = &gameObject();
    for (Myapi::EnemyRevengerObj& entry : entries) {
        engine::GameObject* row = engine::Instantiate(rowTemplate, &holder->transform());
        OtherPlayerInfo* item = row ? row->GetComponent<OtherPlayerInfo>() : nullptr;
        if (!item) {
            engine::Log::Debug("history: the row template holds no row");
            if (row) scene().Destroy(row);
            // Later entries would use the same template, so the rest is skipped and `listItem`
            // stays shorter than `entries`.
            return;
        }
        item->Init(entry, *this);
        listItem.emplace_back(item);
    }
}

void HistoryAttack::RevengeOtherPlayer(const InfoOtherPlayer& other) {
    // The chance is only read here, not spent.
    if (PlayerPrefsUtil::CurrentChanceAttack.Get() <= 0) {
        if (engine::GameObject* notice = noChanceAtk.Get()) notice->SetActive(true);
        return;
    }
    if (BuildingSystem* system = BuildingSystem::Instance) system->RevengerOther(other);
}
