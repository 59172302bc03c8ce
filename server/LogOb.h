#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/MyEventLog.h"

namespace Myapi {

// An event's parameters, in the order they go into the query.
using LogParams = std::vector<std::pair<std::string, std::string>>;

// One event waiting in the event log's queue, and its text form in the preference store:
//   idlog,eventname,countTry[,p:key=value&key=value][,d:body]
// Parameter values are stored URL-escaped, so commas, semicolons, ampersands and equal signs in
// them survive; the body is everything after the first ",d:", stored with "%" and ";" escaped (the
// queue text separates events by ";").
struct LogOb {
    int idlog = 1;
    MyEventLog eventLog = MyEventLog::play_level;
    LogParams param;
    // The counters snapshot of the first attempt, sent again with every resend.
    std::string data;
    // Attempts so far.
    int countTry = 0;
    // Tells queued events apart within a run (not stored).
    std::uint64_t serial = 0;

    // The text form.
    [[nodiscard]] std::string todatalog() const;
    // The event of a text form; none (and the reason in `*error`) for a damaged text.
    [[nodiscard]] static std::optional<LogOb> fromDatalog(std::string_view datalog,
                                                          std::string* error = nullptr);
};

}  // namespace Myapi
