#pragma once

// The game server's event log. Only the logger of a won level is declared so far; the server event
// log replaces this declaration.
class LogEventApi final {
public:
    LogEventApi() = delete;

    // Logs a won level ("win_level" with "level" and "typelevel"). Sends nothing yet.
    static void logWinLevel(int /*level*/, int /*typelv*/) {}
};
