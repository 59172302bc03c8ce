/*
 * Sends game events to the server's log and keeps failed ones in a stored queue. The loggers build
 * parameters for LogEvent, which takes a snapshot of the counters and sends both; on failure the
 * event is queued with that same snapshot. A delivery, whether of a new or a queued event, calls
 * startLog, which sends the front entry, so successes drain the queue one by one and a failed
 * resend halts it until a later delivery. Serial numbers tie each answer to its entry while the
 * queue shifts.
 */
#include "server/LogEventApi.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"
#include "sdk/AnalyticCommonParam.h"
#include "server/ApiIdentity.h"
#include "server/UrlEscape.h"

namespace Myapi {
namespace {

constexpr std::string_view kQueueKey = "mem_data_log";
constexpr std::string_view kCountKey = "mem_count_log";

LogParams LevelParams(int level, int typelv) {
    return {{"level", std::to_string(level)}, {"typelevel", std::to_string(typelv)}};
}

LogParams TowerParams(int itemId, int lv) {
    return {{"towerid", std::to_string(itemId)}, {"towerlevel", std::to_string(lv)}};
}

// Returns the text with its quotes. Invalid UTF-8 is replaced, because the library's default
// handling would throw.
std::string JsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::vector<LogOb> ParseLogQueue(std::string_view text) {
    std::vector<LogOb> queue;
    // Each pass cuts off the text before the next ";", and the last part leaves the text empty,
    // which ends the loop. "a;;b" gives two entries. There is no escape for the separator, so an
    // entry must not contain a bare ";".
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (part.empty()) continue;
        std::string error;
        std::optional<LogOb> log = LogOb::fromDatalog(part, &error);
        if (!log) {
            engine::Log::Debug("mysdk: log queue entry skipped (" + error + "): " + std::string(part));
            continue;
        }
        // The limit matches ResendAnswered: an entry with 4 tries is kept, one with 5 is dropped.
        if (log->countTry <= LogEventApi::kMaxTries) queue.push_back(std::move(*log));
    }
    // Of 130 entries the first 30 go. The size test is needed because end() minus 100 would lie
    // before the start of a shorter queue.
    if (queue.size() > static_cast<size_t>(LogEventApi::kMaxQueuedEvents))
        queue.erase(queue.begin(), queue.end() - LogEventApi::kMaxQueuedEvents);
    return queue;
}

// Loading sends nothing; the old entries wait for a delivery or a call of startLog.
LogEventApi::LogEventApi() {
    initLog();
}

// ---- loggers ------------------------------------------------------------------------------------

void LogEventApi::logPlayLevel(int level, int typelv) {
    LogEvent(MyEventLog::play_level, LevelParams(level, typelv));
}
void LogEventApi::logWinLevel(int level, int typelv) {
    LogEvent(MyEventLog::win_level, LevelParams(level, typelv));
}
void LogEventApi::logLoseLevel(int level, int typelv) {
    LogEvent(MyEventLog::lose_level, LevelParams(level, typelv));
}
void LogEventApi::logDeathLevel(int level) {
    LogEvent(MyEventLog::death_level, {{"level", std::to_string(level)}});
}
void LogEventApi::logAttack(bool iswin) {
    LogEvent(iswin ? MyEventLog::attack_win : MyEventLog::attack_lose, {});
}
void LogEventApi::logBuyItem(int itemId, int type, const std::string& skuItem) {
    LogParams params{{"{nameitemid}", std::to_string(itemId)}};
    if (skuItem.size() > 3) params.emplace_back("gunsku", skuItem);
    LogEvent(type == 0 ? MyEventLog::buy_skin : MyEventLog::buy_gun, params);
}
void LogEventApi::logBuildTower(int itemId, int lv) {
    LogEvent(MyEventLog::build_tower, TowerParams(itemId, lv));
}
void LogEventApi::logRepairTower(int itemId, int lv) {
    LogEvent(MyEventLog::repair_tower, TowerParams(itemId, lv));
}
void LogEventApi::logUpgrade(int type, int lv) {
    const MyEventLog event = type == 0   ? MyEventLog::upgrade_atk
                             : type == 1 ? MyEventLog::upgrade_def
                                         : MyEventLog::upgrade_money;
    LogEvent(event, {{"level", std::to_string(lv)}});
}
void LogEventApi::LogInapp(const std::string& sku) {
    std::string name = sku;
    std::replace(name.begin(), name.end(), '.', '_');
    LogEvent(MyEventLog::buy_inapp, {{"sku", name}});
}

// ---- sending ------------------------------------------------------------------------------------

std::string LogEventApi::Address(MyEventLog event, const LogParams& params) {
    std::string url = ApiManager::baseAppUrl + std::string(ApiManager::API_LOG_EVENT) +
                      "deviceid=" + EscapeUrl(DeviceId()) + "&eventname=" + std::string(NameOf(event));
    // Only the values are escaped; keys are written as they are.
    for (const auto& [key, value] : params)
        url += "&" + key + "=" + EscapeUrl(value);
    return url;
}

std::string LogEventApi::Snapshot() {
    using kalvo::sdk::AnalyticCommonParam;
    using kalvo::sdk::PlayerPrefsUtil;
    // Each pair brings its own leading comma, so a member without one has to come first. Keys are
    // not escaped and must be plain text.
    const auto pair = [](const char* key, int value) {
        return ",\"" + std::string(key) + "\":" + std::to_string(value);
    };
    return "{\"country\":" + JsonText(CountryCode()) + pair("powerlevel", PlayerPrefsUtil::ATKLevel.Get()) +
           pair("moneylevel", PlayerPrefsUtil::CoinHavestLevel.Get()) +
           pair("armorlevel", PlayerPrefsUtil::DEFLevel.Get()) +
           pair("c_coin", PlayerPrefsUtil::CurrentCoinPlayer.Get()) +
           pair("u_coin", AnalyticCommonParam::totalSpendMoney()) +
           pair("g_coin", AnalyticCommonParam::totalEarnMoney.Get()) +
           pair("total_ads_full", AnalyticCommonParam::countShowAdsFull.Get()) +
           pair("total_ads_gift", AnalyticCommonParam::countShowAdsGift.Get()) +
           pair("count_level_lose", AnalyticCommonParam::levelLose.Get()) +
           pair("count_battle_lose", AnalyticCommonParam::battleLose.Get()) +
           pair("count_gift_get_money_endgame", AnalyticCommonParam::countGiftGetMoneyEndgame.Get()) +
           pair("count_gift_get_key", AnalyticCommonParam::countGiftGetMoreKey.Get()) +
           pair("count_gift_get_box", AnalyticCommonParam::countGiftGetMoreBox.Get()) +
           pair("count_gift_get_money_inskin", AnalyticCommonParam::countGiftGetMoneyInSkin.Get()) +
           pair("count_gift_upgrade", AnalyticCommonParam::countGiftUpgrade.Get()) + "}";
}

bool LogEventApi::Delivered(bool success, const std::string& text) {
    if (!success) {
        OnError(text);
        return false;
    }
    // A page that is no result record (a captive portal, an empty answer) did not reach the log.
    const AnswerReading<ApiResultOb> reading = ReadAnswer<ApiResultOb>(text);
    if (!reading.record) {
        OnError(reading.error.empty() ? "the answer holds no result" : reading.error);
        return false;
    }
    // The record's status field is not examined here.
    return true;
}

void LogEventApi::LogEvent(MyEventLog event, const LogParams& params) {
    // Taken once and copied into the handler, so a later resend reports the counters as they were
    // at the event.
    std::string body = Snapshot();
    const std::string url = Address(event, params);
    SendPost(url, body, [this, event, params, body](bool success, const std::string& text) {
        if (Delivered(success, text)) {
            ++counts.sent;
            // A delivery shows that the server can be reached, so this is the moment to try the
            // queue.
            startLog();
            return;
        }
        ++counts.failed;
        // A failure only queues the event; starting a resend here would likely fail too.
        Enqueue(LogOb{1, event, params, body, 1, 0});
    });
}

void LogEventApi::LogEvent(const LogOb& log) {
    // Set before sending, so that the answer always clears a flag that is already set.
    resendInFlight = true;
    // The handler keeps the serial instead of a reference, since the queue may move or erase the
    // entry before the answer comes.
    const std::uint64_t serial = log.serial;
    SendPost(Address(log.eventLog, log.param), log.data,
             [this, serial](bool success, const std::string& text) {
                 ResendAnswered(serial, Delivered(success, text));
             });
}

void LogEventApi::ResendAnswered(std::uint64_t serial, bool delivered) {
    // Cleared first, because startLog does nothing while it is set.
    resendInFlight = false;
    // The entry may be gone: when the queue overflows, Enqueue drops the front one, which may be
    // the one in flight. A delivery is then still counted, and a failure changes no entry.
    const auto it = std::find_if(listLogEvent.begin(), listLogEvent.end(),
                                 [serial](const LogOb& log) { return log.serial == serial; });
    if (delivered) {
        ++counts.resent;
        if (it != listLogEvent.end()) listLogEvent.erase(it);
        saveListLog();
        startLog();
        return;
    }
    // The count rises even when the entry stays: 3 becomes 4 and it is kept, 4 becomes 5 and it is
    // dropped.
    if (it != listLogEvent.end() && ++it->countTry > kMaxTries) {
        engine::Log::Debug("mysdk: log dropped after " + std::to_string(it->countTry) +
                           " tries: " + it->todatalog());
        listLogEvent.erase(it);
    }
    // Saved even when nothing was removed, so that the new try count survives a restart. No
    // further resend starts here, which prevents a tight loop of failures.
    saveListLog();
}

void LogEventApi::startLog() {
    // Without the flag, two deliveries in quick succession would send the front entry twice.
    if (listLogEvent.empty() || resendInFlight) return;
    LogEvent(listLogEvent.front());
}

void LogEventApi::Enqueue(LogOb log) {
    log.serial = nextSerial++;
    listLogEvent.push_back(std::move(log));
    // With 100 entries waiting, the new one makes 101 and the front one goes.
    if (listLogEvent.size() > static_cast<size_t>(kMaxQueuedEvents)) listLogEvent.erase(listLogEvent.begin());
    saveListLog();
}

// ---- the stored queue ---------------------------------------------------------------------------

void LogEventApi::saveListLog() {
    std::string text;
    for (const LogOb& log : listLogEvent) {
        // The separator stands only between entries; an empty queue is stored as empty text, which
        // ParseLogQueue reads back as an empty queue.
        if (!text.empty()) text += ';';
        text += log.todatalog();
    }
    engine::Prefs::Installed().SetString(kQueueKey, text);
}

void LogEventApi::initLog() {
    engine::Prefs& prefs = engine::Prefs::Installed();
    if (countLog < 0) countLog = prefs.GetInt(kCountKey, 0);
    listLogEvent = ParseLogQueue(prefs.GetString(kQueueKey, ""));
    // Numbering continues from nextSerial, so a late answer to a resend from before a reload
    // cannot match a reloaded entry.
    for (LogOb& log : listLogEvent)
        log.serial = nextSerial++;
}

void LogEventApi::OnError(const std::string& error) {
    engine::Log::Debug("mysdk: log err=" + error);
}

}  // namespace Myapi
