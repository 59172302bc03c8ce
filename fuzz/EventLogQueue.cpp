// The event log's saved queue: any stored text reads as at most the queue's cap.
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "server/LogEventApi.h"

void FuzzOne(std::string_view input) {
    const auto queue = Myapi::ParseLogQueue(input);
    FuzzCheck(queue.size() <= 100, "the newest hundred at the most");
}
