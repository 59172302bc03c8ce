/*
 * Shows one raider as a list row and prepares the opponent record that a revenge attack needs.
 * `Init` first fills a missing name or country in the caller's entry, then copies the entry into
 * `enemy`, so the row and the battle show the same opponent. `Revenge` later hands that stored
 * record to the list, which decides whether the attack goes ahead.
 */
#include "base/OtherPlayerInfo.h"

#include <algorithm>
#include <array>

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/HistoryAttack.h"
#include "base/UiBits.h"
#include "core/GameMaster.h"
#include "engine/util/Random.h"
#include "sdk/FlagManager.h"
#include "server/ApiRecords.h"

namespace {

// A country code shorter than this is no code.
constexpr std::size_t kCountryCodeLength = 2;
constexpr int kMaxTowerLevel = 10;
constexpr int kTowerCount = 5;

}  // namespace

void OtherPlayerInfo::Init(Myapi::EnemyRevengerObj& otherAttack, HistoryAttack& historyAttack) {
    history = &historyAttack;
    base_ui::Bind(revengeBtn, base_ui::Call(this, &OtherPlayerInfo::Revenge));
    const BuildingSystem* system = BuildingSystem::Instance;
    const BuildingPanel* panel = system ? system->buildingPanel.Get() : nullptr;
    if (engine::Image* image = icon.Get(); image && panel && !panel->avts.empty())
        image->SetSprite(panel->avts[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(panel->avts.size())))]);
    const auto& flags = kalvo::sdk::FlagManager::Instance();
    // The drawn name is written back into the entry, so it outlasts this call. Without a
    // `GameMaster` the name stays empty.
    if (otherAttack.name.empty())
        if (const GameMaster* master = GameMaster::Instance)
            otherAttack.name = master->otherName[static_cast<std::size_t>(
                engine::Random::Range(0, GameMaster::kBotNameCount))];
    if (otherAttack.countrycode.size() < kCountryCodeLength)
        otherAttack.countrycode = flags.getRanDomFlagSuport();
    if (engine::Image* image = flag.Get())
        if (auto sprite = flags.getFlagSprite(otherAttack.countrycode, "us")) image->SetSprite(sprite->name);

    // Emptied first because the towers are appended below; a second `Init` would otherwise leave
    // ten of them.
    enemy = {};
    enemy.otherAtkPower = otherAttack.attack;
    enemy.otherCurrentCoin = otherAttack.coin;
    enemy.otherCurrentworld = otherAttack.world;
    enemy.otherDefendWarrior = otherAttack.defendwarrior;
    enemy.otherPlayerID = otherAttack.deviceid;
    enemy.otherPlayerName = otherAttack.name;
    enemy.otherCountryCode = otherAttack.countrycode;
    // One tower per type: the first the server lists counts, a missing one stands at level 1.
    std::array<int, kTowerCount> levels{};
    // Zero marks a type not seen yet. The clamp never stores zero, so a later duplicate cannot
    // replace the first: levels 0 and then 7 for one id give 1, and a level of 14 gives 10. Ids
    // outside 0 to 4 are skipped, which keeps the index in range.
    for (const Myapi::BaseBuildingOb& tower : otherAttack.playerbuilding)
        if (tower.id >= 0 && tower.id < kTowerCount && levels[static_cast<std::size_t>(tower.id)] == 0)
            levels[static_cast<std::size_t>(tower.id)] = std::clamp(tower.level, 1, kMaxTowerLevel);
    // Appends in type order, so the position in `buildingInfos` equals the type.
    for (int type = 0; type < kTowerCount; ++type)
        enemy.buildingInfos.push_back({type, std::max(levels[static_cast<std::size_t>(type)], 1)});
    base_ui::SetText(namePlayer, otherAttack.name);
}

void OtherPlayerInfo::Revenge() {
    if (HistoryAttack* list = history.Get()) list->RevengeOtherPlayer(enemy);
}
