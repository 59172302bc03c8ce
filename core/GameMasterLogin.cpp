// GameMaster's server part: the login, the raids it brings, the after-login jobs and the opponents.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/BaseRecord.h"
#include "base/BuildingInfo.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/ConquerSystemController.h"
#include "base/PlayerBuilding.h"
#include "core/GameMaster.h"
#include "core/JsonDecoder.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/SaveKeys.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "sdk/FlagManager.h"
#include "server/ApiIdentity.h"
#include "server/GetEnemyAttackApi.h"
#include "server/GetEnemyRevengeApi.h"
#include "server/LoginApi.h"
#include "server/UpdateBattleApi.h"
#include "server/UpdatePlayerApi.h"

using kalvo::sdk::PlayerPrefsUtil;
namespace SaveKeys = kalvo::sdk::SaveKeys;

namespace {

// An account id or a push token shorter than this is no account or token.
constexpr std::size_t kMinAccountIdLength = 2;
// Only a login that carried a token of 21 or more characters lets OnLoginResult set the saved
// MemSendGcmOk flag.
constexpr std::size_t kMinSentPushTokenLength = 21;
// Names shorter than this (in UTF-16 units) are not names yet.
constexpr std::size_t kMinNameLength = 3;
// A raid leaves at least this many defenders.
constexpr int kMinDefendersAfterRaid = 5;
// Tower types run from 0 to 4. FromServer uses the type as an array index, so ids outside that
// range must be dropped first.
constexpr int kTowerCount = 5;
// Opponent values of the local bots.
constexpr int kBotAttack = 400;
constexpr int kEasyBotDefenders = 4;

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Null while there is no building system or it holds no base. Callers must check, because a login
// answer can arrive in either state.
PlayerBuilding* OwnBase() {
    return BuildingSystem::Instance ? BuildingSystem::Instance->playerBuilding.Get() : nullptr;
}

// Returns the first tower of that type, or null when the base has none. Empty references in the
// list are skipped.
BuildingInfo* TowerOfType(PlayerBuilding& base, int type) {
    for (const engine::Ref<BuildingInfo>& tower : base.listBuilding)
        if (BuildingInfo* info = tower.Get(); info && info->type == type) return info;
    return nullptr;
}

// The name sent at login: a name of 2 characters or fewer (never a stored one by an empty
// sign-in name) and a generated "UID_" name give way to the sign-in name.
std::string SettledName(const std::string& stored, const std::string& signedIn) {
    // Lengths are counted in UTF-16 units, not bytes. Stored "Al" with sign-in name "Maria" gives
    // "Maria", "Al" with an empty sign-in name stays "Al", and "UID_7" with "Bo" stays "UID_7"
    // because "Bo" is too short to replace it.
    const std::size_t storedLength = base_record::Utf16Length(stored);
    if (storedLength < kMinNameLength) return signedIn.empty() ? stored : signedIn;
    if (stored.starts_with("UID_") && base_record::Utf16Length(signedIn) >= kMinNameLength) return signedIn;
    return stored;
}

// The upper bound of Range is exclusive, so the index runs from 0 to 45 and stays inside the 46
// names. Two opponents can draw the same name.
std::string BotName(const GameMaster& master) {
    return master.otherName[static_cast<std::size_t>(engine::Random::Range(0, GameMaster::kBotNameCount))];
}

std::string RandomFlag() {
    return kalvo::sdk::FlagManager::Instance().getRanDomFlagSuport();
}

// An opponent from the server, made safe to load: levels 1 to 10, one tower per type (a missing
// type at a random level 1 to 9). Server values out of range were already clamped by the reader.
InfoOtherPlayer FromServer(const Myapi::EnemyObject& enemy, const GameMaster& master) {
    InfoOtherPlayer info;
    info.otherCurrentworld = std::clamp(enemy.world, base_record::kFirstWorld, base_record::kLastWorld);
    info.otherPlayerID = enemy.otheruserdeviceid;
    info.otherPlayerName = enemy.otherusername.empty() ? BotName(master) : enemy.otherusername;
    info.otherCurrentCoin = std::max(enemy.currentcoin, 0);
    info.otherDefendWarrior = std::clamp(enemy.defendwarrior, 0, base_record::kMaxWarriors);
    info.otherCountryCode = enemy.countrycode;
    info.otherAtkPower = std::max(enemy.attack, 0);
    // An empty optional means that the server sent no tower of this type, which is how the last
    // loop tells a missing tower from one at a low level.
    std::array<std::optional<int>, kTowerCount> levels;
    for (const Myapi::BaseBuildingOb& tower : enemy.playerbuilding) {
        if (tower.id < 0 || tower.id >= kTowerCount) continue;
        // The first tower of a type wins and later ones are dropped, so the opponent never gets
        // two towers of one type.
        if (levels[static_cast<std::size_t>(tower.id)]) {
            engine::Log::Debug(engine::Format("opponent {0}: a second tower of type {1} is ignored",
                                              enemy.otheruserdeviceid, tower.id));
            continue;
        }
        levels[static_cast<std::size_t>(tower.id)] = std::clamp(tower.level, 1, base_record::kMaxLevel);
    }
    // Walking the types rather than the server's list yields exactly five towers in type order. If
    // the server sends only type 2 at level 14, type 2 gets level 10 and the other four get random
    // levels from 1 to 9.
    for (int type = 0; type < kTowerCount; ++type) {
        const std::optional<int>& level = levels[static_cast<std::size_t>(type)];
        info.buildingInfos.push_back(
            {type, level ? *level : engine::Random::Range(1, base_record::kMaxLevel)});
    }
    return info;
}

InfoOtherPlayer EasyBot(const GameMaster& master) {
    InfoOtherPlayer bot;
    for (int type = 0; type < kTowerCount; ++type)
        bot.buildingInfos.push_back({type, 1});
    bot.otherCurrentCoin = engine::Random::Range(1000, 2500);
    bot.otherCurrentworld = base_record::kFirstWorld;
    bot.otherDefendWarrior = kEasyBotDefenders;
    // Every local bot carries the id "0", so the id cannot tell one bot from another.
    bot.otherPlayerID = "0";
    bot.otherPlayerName = BotName(master);
    bot.otherAtkPower = kBotAttack;
    bot.otherCountryCode = RandomFlag();
    return bot;
}

// Unlike EasyBot, this one takes the player's current world and random levels. Upper bounds are
// exclusive: levels 1 to 9, coins 1000 to 49999, defenders 3 to 29.
InfoOtherPlayer RandomBot(const std::string& name) {
    InfoOtherPlayer bot;
    for (int type = 0; type < kTowerCount; ++type)
        bot.buildingInfos.push_back({type, engine::Random::Range(1, base_record::kMaxLevel)});
    bot.otherCurrentCoin = engine::Random::Range(1000, 50000);
    bot.otherCurrentworld = BuildingSystem::CurrentWorld();
    bot.otherDefendWarrior = engine::Random::Range(3, 30);
    bot.otherPlayerID = "0";
    bot.otherPlayerName = name;
    bot.otherAtkPower = kBotAttack;
    bot.otherCountryCode = RandomFlag();
    return bot;
}

void OfferOpponents(const std::vector<InfoOtherPlayer>& opponents) {
    // Without a building system nothing is shown, but the caller's list stays filled.
    if (BuildingSystem* base = BuildingSystem::Instance) base->GetAllPlayer(opponents);
}

// The base record if it reads as a base: a JSON object with a "playerbuilding" list.
std::optional<MyJson::JsonValue> ReadBaseRecord() {
    const std::string text = PlayerPrefsUtil::DataBuildingPlayer.Get();
    MyJson::JsonValue record = MyJson::JsonDecoder::DecodeText(text);
    // Text that does not decode to an object counts as having no tower list, so it ends in nullopt
    // just like an object without one.
    const MyJson::JsonValue* towers = record.IsObject() ? record.Find("playerbuilding") : nullptr;
    if (!towers || !towers->IsArray()) return std::nullopt;
    return record;
}

}  // namespace

void GameMaster::CheckLogin(int stateWork) {
    // The bits are recorded before any login check, so a job asked for while logged out or during
    // a login is kept and runs from OnLoginResult.
    statusWorkAfterLogin |= stateWork;
    engine::Log::Debug(
        engine::Format("mysdk: StatusAfterlogin {0}statework :{1}", statusWorkAfterLogin, stateWork));
    if (statusLogin == 1) {
        // A games-services sign-in after a device-only login: log in again with the account.
        const bool signedInSince = SaveKeys::MemCurrTypeLogin.Get() == 0 &&
                                   SaveKeys::MemLoginGameUser.Get() == 1 &&
                                   SaveKeys::GameUserId.Get().size() >= kMinAccountIdLength;
        if (!signedInSince) {
            DoWorkAfterLogin();
            return;
        }
        // Falls through to a fresh login. The pending bits are untouched and run after its answer.
        // A success then stores a nonzero login type, so this branch is not taken again on the
        // next call.
        statusLogin = 0;
    }
    // One login at a time: the answer to the one under way will pick up the bits added above.
    if (statusLogin == 2) return;
    loginStateWork = stateWork;
    SendLogin();
}

// Picks the identity in a fixed order: the FB account (type 3), then the games-services account
// (type 1), then the device alone (type 0). The choice is kept in loginType, which is saved only
// once the server accepts it.
void GameMaster::SendLogin() {
    statusLogin = 2;
    std::string id;
    std::string name;
    if (SaveKeys::FBUserId.Get().size() >= kMinAccountIdLength) {
        loginType = 3;
        id = SaveKeys::FBUserId.Get();
        name = SaveKeys::FBUserName.Get();
    } else {
        id = SaveKeys::GameUserId.Get();
        loginType = id.size() >= kMinAccountIdLength ? 1 : 0;
        const std::string stored = PlayerPrefsUtil::PlayerName.Get();
        name = SettledName(stored, SaveKeys::GameUserName.Get());
        // The settled name is stored, so base uploads send the same name as the login.
        if (name != stored) PlayerPrefsUtil::PlayerName.Set(name);
    }
    // Noted at sending time, because the token may change before the answer comes and the flag
    // must describe what this login carried.
    loginSentPushToken = Myapi::PushToken().size() >= kMinSentPushTokenLength;
    Myapi::LoginApi::Instance().login(loginType, id, name,
                                      [self = engine::Ref<GameMaster>(this)](const auto* data) {
                                          // The reference is resolved only when the answer
                                          // arrives. If it no longer yields the object, the answer
                                          // is dropped.
                                          if (GameMaster* master = self.Get()) master->OnLoginResult(data);
                                      });
}

void GameMaster::OnLoginResult(const Myapi::LoginResultOb* data) {
    if (!data || data->status == 0) {
        // Any state other than 2 lets the next CheckLogin send a new login. The pending bits are
        // left set for it.
        statusLogin = -1;
        engine::Log::Debug("mysdk: login failed");
        // An opponent search waiting on this login must still end with opponents.
        if ((statusWorkAfterLogin & kJobOpponents) != 0 && (jobsInFlight & kJobOpponents) == 0)
            LoadOtherPlayerInfo();
        return;
    }
    statusLogin = 1;
    if (loginSentPushToken) SaveKeys::MemSendGcmOk.Set(1);
    SaveKeys::MemCurrTypeLogin.Set(loginType);
    // The order matters from here: raids change the live base, SaveDataPlayer then writes it to
    // the stored record, and only after that may DoWorkAfterLogin run, since the upload sends the
    // stored text.
    ApplyRaids(*data);
    if (!data->listattack.empty()) {
        if (UIController* ui = uiController.Get()) SetActive(ui->historyPanel.Get(), true);
        statusWorkAfterLogin |= kJobRevenge;
    }
    if (BuildingSystem* base = BuildingSystem::Instance) base->SaveDataPlayer();
    if (ServerBaseDiffers(*data)) statusWorkAfterLogin |= kJobUploadBase;
    DoWorkAfterLogin();
}

void GameMaster::ApplyRaids(const Myapi::LoginResultOb& data) {
    // The report starts from zero at each successful login, so the values do not add up across
    // logins. The levels and defenders stay 0 when the base is not loaded.
    lastRaids = {static_cast<int>(data.listattack.size()), 0, 0, 0};
    if (PlayerStats* stats = PlayerStats::Instance) {
        // A raid takes at most the coins there are, and never pays.
        lastRaids.coins = std::min(std::max(data.coinlost, 0), std::max(stats->currentCoins, 0));
        // With 300 coins and a reported loss of 500, 300 are spent; a reported loss of -50 spends
        // nothing.
        stats->SpendCoins(lastRaids.coins);
    }
    PlayerBuilding* base = OwnBase();
    if (!base) {
        engine::Log::Debug("mysdk: the base is not loaded; the towers' raids are skipped");
        return;
    }
    for (const Myapi::BaseBuildingOb& entry : data.playerbuilding) {
        if (entry.levellost <= 0) continue;
        BuildingInfo* tower = TowerOfType(*base, entry.id);
        if (!tower) {
            engine::Log::Debug(
                engine::Format("mysdk: a raid on tower {0}, which the base lacks, is skipped", entry.id));
            continue;
        }
        const int before = tower->level;
        // The argument is a change, not a target level, hence the minus sign.
        tower->SetLevelBuilding(-entry.levellost);
        tower->isDestroyed = 1;
        // Counts the difference read back from the tower, so the report shows the levels that
        // really went, even if fewer than the server named.
        lastRaids.levels += before - tower->level;
    }
    const int defenders = base->defendWarrior;
    base->defendWarrior -= std::max(data.defendwarriorlost, 0);
    // With 20 defenders and 18 lost, 2 remain and are raised to 5, so the report says 15. A base
    // that had 4 and lost none also rises to 5, which is why the report is held at 0 or more.
    if (base->defendWarrior < kMinDefendersAfterRaid) base->defendWarrior = kMinDefendersAfterRaid;
    lastRaids.defenders = std::max(defenders - base->defendWarrior, 0);
}

// True asks for a base upload. Missing player stats count as a difference; a missing base counts
// as none once the coins match. Server entries for towers the base lacks are ignored.
bool GameMaster::ServerBaseDiffers(const Myapi::LoginResultOb& data) const {
    const PlayerStats* stats = PlayerStats::Instance;
    if (!stats || stats->currentCoins != data.currentcoin) return true;
    PlayerBuilding* base = OwnBase();
    if (!base) return false;
    return std::ranges::any_of(data.playerbuilding, [base](const Myapi::BaseBuildingOb& entry) {
        const BuildingInfo* tower = TowerOfType(*base, entry.id);
        return tower && tower->level != entry.level;
    });
}

void GameMaster::DoWorkAfterLogin() {
    // A job in flight is marked to go again after its answer instead of being sent twice.
    const auto ready = [this](int job) {
        if ((statusWorkAfterLogin & job) == 0) return false;
        if ((jobsInFlight & job) != 0) {
            jobsAskedAgain |= job;
            return false;
        }
        return true;
    };
    // The pending bits are not cleared here. The senders and reply handlers clear them, so a job
    // that could not be sent stays pending for the next call.
    if (ready(kJobUploadBase)) SendBaseUpload();
    if (ready(kJobOpponents)) LoadOtherPlayerInfo();
    if (ready(kJobConquest)) SendConquestUpload();
    if (ready(kJobRevenge)) {
        // Set before the request, so that an answer delivered within the call could still clear
        // it. Set afterwards, the bit would stay on and block later requests.
        jobsInFlight |= kJobRevenge;
        GetEnemyRevengeApi::Instance().Get(Myapi::DeviceId(),
                                           [self = engine::Ref<GameMaster>(this)](const auto* data) {
                                               if (GameMaster* master = self.Get())
                                                   master->OnRevengeListResult(data);
                                           });
    }
}

// Clears both marks of the job and leaves the pending bits to the caller. With jobs 1 and 4 in
// flight (value 5), finishing job 1 leaves 4.
bool GameMaster::FinishJob(int job) {
    jobsInFlight &= ~job;
    const bool askedAgain = (jobsAskedAgain & job) != 0;
    jobsAskedAgain &= ~job;
    return askedAgain;
}

void GameMaster::SendBaseUpload() {
    // Nothing stored means nothing to send. The job is not marked in flight and its pending bit
    // stays set.
    if (PlayerPrefsUtil::DataBuildingPlayer.Get().empty()) return;
    std::optional<MyJson::JsonValue> record = ReadBaseRecord();
    if (!record) {
        // Rewrite the record from the base itself before giving up on this upload.
        if (BuildingSystem* base = BuildingSystem::Instance) base->SaveDataPlayer();
        record = ReadBaseRecord();
    }
    if (!record) {
        engine::Log::Debug("mysdk: the base record cannot be read; it is not uploaded");
        return;
    }
    // A record without "world" is sent with the minimum warrior counts. When "world" is there, the
    // counts come from the record, with 0 as the default.
    const bool hasWorld = record->Find("world") != nullptr;
    const int defenders = hasWorld ? record->GetInt("defendwarrior", 0) : base_record::kMinWarriors;
    const int attackers = hasWorld ? record->GetInt("attackwarrior", 0) : base_record::kMinWarriors;
    jobsInFlight |= kJobUploadBase;
    // The stored text itself is sent whole; the parsed record only supplies the separate number
    // fields. The world and the name come from the live game and the settings instead.
    Myapi::UpdatePlayerApi::Instance().submit(
        Myapi::DeviceId(), PlayerPrefsUtil::DataBuildingPlayer.Get(), record->GetInt("currentcoin", 0),
        record->GetInt("attack", 0), defenders, attackers, BuildingSystem::CurrentWorld(),
        PlayerPrefsUtil::PlayerName.Get(), [self = engine::Ref<GameMaster>(this)](const auto* data) {
            if (GameMaster* master = self.Get()) master->OnUpdatePlayerResult(data);
        });
}

void GameMaster::OnUpdatePlayerResult(const Myapi::ApiResultOb* data) {
    engine::Log::Debug("mysdk:json update" + PlayerPrefsUtil::DataBuildingPlayer.Get());
    // A failed upload keeps its bit, so it goes out again with the next run of the jobs rather
    // than at once.
    if (data && data->status == 1) statusWorkAfterLogin &= ~kJobUploadBase;
    if (FinishJob(kJobUploadBase)) {
        // The success above may have just cleared the bit, so it is set again for the second
        // upload, which carries the record as it is now.
        statusWorkAfterLogin |= kJobUploadBase;
        SendBaseUpload();
    }
}

void GameMaster::QueueConquestResult(const std::string& record) {
    // The values are in the order of ConquestUpload's fields. Several neighbours are plain ints,
    // so swapping two would still compile and send wrong numbers.
    conquestUploads.push_back(
        {otherUserId, otherCoin, otherCoinLost, otherAttackAfterBattle, useridWin, record, otherDefendLost});
    CheckLogin(kJobConquest);
}

void GameMaster::SendConquestUpload() {
    if (conquestUploads.empty()) {
        // Asked for without a result in line: the live fields are the result.
        const ConquerSystemController* battle =
            BuildingSystem::Instance ? BuildingSystem::Instance->conquerSystem.Get() : nullptr;
        // The live result is put in line as well, so that OnUpdateBattleResult can remove it like
        // any other.
        conquestUploads.push_back({otherUserId, otherCoin, otherCoinLost, otherAttackAfterBattle, useridWin,
                                   battle ? battle->dataOtherPlayer : std::string(), otherDefendLost});
    }
    // The entry stays at the front until its answer comes, which keeps the order of the conquests
    // and ties each answer to the front entry.
    const ConquestUpload& upload = conquestUploads.front();
    const PlayerStats* stats = PlayerStats::Instance;
    const PlayerBuilding* base = OwnBase();
    jobsInFlight |= kJobConquest;
    Myapi::UpdateBattleApi::Instance().submit(
        Myapi::DeviceId(), stats ? stats->currentCoins : 0, base ? base->getTotalPower() : 0,
        upload.otherUserId, upload.otherCoin, upload.otherCoinLost, upload.otherAttackAfterBattle,
        upload.useridWin, upload.record, upload.otherDefendLost,
        [self = engine::Ref<GameMaster>(this)](const auto* data) {
            if (GameMaster* master = self.Get()) master->OnUpdateBattleResult(data);
        });
}

void GameMaster::OnUpdateBattleResult(const Myapi::ApiResultOb* /*data*/) {
    // Each result is sent once, whatever the answer.
    if (!conquestUploads.empty()) conquestUploads.pop_front();
    // The return value is not needed: the line itself tells whether more must be sent. With three
    // results waiting, each answer removes one and sends the next, and the third clears the bit.
    FinishJob(kJobConquest);
    if (conquestUploads.empty()) {
        statusWorkAfterLogin &= ~kJobConquest;
    } else if (statusLogin == 1) {
        SendConquestUpload();
    }
}

void GameMaster::OnRevengeListResult(const Myapi::GetListRevengeResult* data) {
    // Cleared on failure too, so a failed list is not asked for again by itself. CheckLogin below
    // sets the bit anew if another request came in meanwhile.
    statusWorkAfterLogin &= ~kJobRevenge;
    if (data && data->status == 1)
        if (BuildingSystem* base = BuildingSystem::Instance) base->GetListPlayerRevenge(data->listattack);
    if (FinishJob(kJobRevenge)) CheckLogin(kJobRevenge);
}

void GameMaster::LoadOtherPlayerInfo() {
    if (BuildingSystem* system = BuildingSystem::Instance)
        if (BuildingPanel* panel = system->buildingPanel.Get())
            SetActive(panel->randomPlayerPanel.Get(), true);
    // OnEnemyListResult appends to this list, so it must be emptied before the request or earlier
    // opponents would be offered again.
    listEnemy.clear();
    if (PlayerPrefsUtil::Level.Get() < kServerOpponentLevel) {
        // No request is made on this path, so no reply handler will clear the bit.
        statusWorkAfterLogin &= ~kJobOpponents;
        for (int i = 0; i < kBotCount; ++i)
            listEnemy.push_back(EasyBot(*this));
        OfferOpponents(listEnemy);
        return;
    }
    jobsInFlight |= kJobOpponents;
    Myapi::GetEnemyAttackApi::Instance().Get(Myapi::DeviceId(),
                                             [self = engine::Ref<GameMaster>(this)](const auto* data) {
                                                 if (GameMaster* master = self.Get())
                                                     master->OnEnemyListResult(data);
                                             });
}

void GameMaster::OnEnemyListResult(const Myapi::GetOtherResultOb* data) {
    statusWorkAfterLogin &= ~kJobOpponents;
    // A search asked for while this one was in flight is served by this answer.
    FinishJob(kJobOpponents);
    if (data && data->status == 1) {
        // The player's own entry and entries without an id are left out, since neither names an
        // opponent to attack.
        const std::string self = Myapi::DeviceId();
        for (const Myapi::EnemyObject& enemy : data->players) {
            if (enemy.otheruserdeviceid == self || enemy.otheruserdeviceid.empty()) {
                engine::Log::Debug("opponent " + enemy.otheruserdeviceid + " (" + enemy.otherusername +
                                   "): not another player, left out");
                continue;
            }
            listEnemy.push_back(FromServer(enemy, *this));
        }
    }
    // Covers a failed request, an empty answer and one whose entries were all left out, so a
    // search always ends with opponents.
    if (listEnemy.empty()) {
        Getbot4Fight();
    } else {
        OfferOpponents(listEnemy);
    }
}

void GameMaster::Getbot4Fight() {
    listEnemy.clear();
    // Takes the first nine names in order, so each bot has its own slot, unlike the random draw in
    // BotName.
    for (int i = 0; i < kBotCount; ++i)
        listEnemy.push_back(RandomBot(otherName[static_cast<std::size_t>(i)]));
    OfferOpponents(listEnemy);
}
