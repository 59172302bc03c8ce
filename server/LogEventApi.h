#pragma once

// The game server's event log. Only the loggers the game calls so far are declared; the server event
// log replaces this declaration.
class LogEventApi final {
public:
    LogEventApi() = delete;

    // Logs a won level ("win_level" with "level" and "typelevel"). Sends nothing yet.
    static void logWinLevel(int /*level*/, int /*typelv*/) {}
    // Logs a lost level ("lose_level" with "level" and "typelevel": 0 castle battle, 2 tap-to-spawn
    // bonus level). Sends nothing yet.
    static void logLoseLevel(int /*level*/, int /*typelv*/) {}
    // Logs the start of a level ("play_level" with "level" and "typelevel": 0 normal, 1 bonus map,
    // 2 tap-to-spawn bonus level). Sends nothing yet.
    static void logPlayLevel(int /*level*/, int /*typelv*/) {}
    // Logs a stat upgrade ("upgrade_atk" for type 0, "upgrade_def" for 1, "upgrade_money" otherwise,
    // with "level"). Sends nothing yet.
    static void logUpgrade(int /*type*/, int /*lv*/) {}
    // Logs a tower built up ("build_tower" with "towerid" and "towerlevel"). Sends nothing yet.
    static void logBuildTower(int /*itemId*/, int /*lv*/) {}
    // Logs a destroyed tower repaired ("repair_tower" with "towerid" and "towerlevel"). Sends nothing yet.
    static void logRepairTower(int /*itemId*/, int /*lv*/) {}
    // Logs a crowd that died on the track ("death_level" with "level"). Sends nothing yet.
    static void logDeathLevel(int /*level*/) {}
};
