#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/LogOb.h"
#include "server/MyEventLog.h"
#include "server/SingleTonApi.h"

namespace Myapi {

// The game server's event log: one POST per event, its parameters in the query and a snapshot of
// the player's counters as the form body. An event counts as delivered when the transport succeeds
// and the answer is a result record; anything else queues it (at most kMaxQueuedEvents, the oldest
// dropped), mirrored under "mem_data_log". The queue left by the last run is reloaded when the log
// is created. After each delivered event the queue is resent oldest first, one event at a time;
// an event that fails more than kMaxTries times in all is dropped. Main thread.
class LogEventApi final : public SingleTonApi<LogEventApi, ApiResultOb> {
public:
    // Events kept for a later resend; the oldest is dropped beyond this.
    static constexpr int kMaxQueuedEvents = 100;
    // Attempts after which a queued event is given up (so it cannot block the queue for good).
    static constexpr int kMaxTries = 4;

    // What this run's events came to.
    struct Counts {
        int sent = 0;    // new events delivered
        int failed = 0;  // new events that failed and were queued
        int resent = 0;  // queued events delivered by a resend
    };

    // Not sent by this class.
    std::string platform = "ANDROID";
    // The queue, oldest first.
    std::vector<LogOb> listLogEvent;
    // "mem_count_log" as read by the first reload; -1 before.
    int countLog = -1;
    Counts counts;

    // Reloads the queue of the last run.
    LogEventApi();

    // "play_level": a level started (typelv 0 normal, 1 bonus map, 2 tap-to-spawn bonus level).
    void logPlayLevel(int level, int typelv);
    // "win_level" with "level" and "typelevel".
    void logWinLevel(int level, int typelv);
    // "lose_level" with "level" and "typelevel".
    void logLoseLevel(int level, int typelv);
    // "death_level": the crowd died on the track.
    void logDeathLevel(int level);
    // "attack_win" or "attack_lose", no parameters.
    void logAttack(bool iswin);
    // "buy_skin" (type 0) or "buy_gun" with "{nameitemid}", and "gunsku" when skuItem is longer than 3.
    void logBuyItem(int itemId, int type, const std::string& skuItem);
    // "build_tower" with "towerid" and "towerlevel".
    void logBuildTower(int itemId, int lv);
    // "repair_tower" with "towerid" and "towerlevel".
    void logRepairTower(int itemId, int lv);
    // "upgrade_atk" (type 0), "upgrade_def" (1) or "upgrade_money" with "level".
    void logUpgrade(int type, int lv);
    // "buy_inapp" with "sku", every "." of it as "_".
    void LogInapp(const std::string& sku);

    // Sends a new event.
    void LogEvent(MyEventLog event, const LogParams& params);
    // Resends a queued event with the snapshot of its first attempt.
    void LogEvent(const LogOb& log);
    // Resends the oldest queued event, unless the queue is empty or a resend is under way.
    void startLog();
    // Writes the queue under "mem_data_log".
    void saveListLog();
    // Replaces the queue by the stored one (ParseLogQueue of "mem_data_log").
    void initLog();

    void OnError(const std::string& error) override;
    void Process(const ApiResultOb* /*data*/) override {}

    // The counters snapshot sent as the body: one JSON object, no blanks.
    [[nodiscard]] static std::string Snapshot();

private:
    [[nodiscard]] static std::string Address(MyEventLog event, const LogParams& params);
    // Whether an answer counts as delivered; an error line when not.
    bool Delivered(bool success, const std::string& text);
    void Enqueue(LogOb log);
    void ResendAnswered(std::uint64_t serial, bool delivered);

    bool resendInFlight = false;
    std::uint64_t nextSerial = 1;
};

// The queue of a stored text (entries separated by ";"): damaged entries are skipped with a debug
// line, entries tried more than kMaxTries times dropped, the newest kMaxQueuedEvents kept. A plain
// function over text; never throws.
[[nodiscard]] std::vector<LogOb> ParseLogQueue(std::string_view text);

}  // namespace Myapi
