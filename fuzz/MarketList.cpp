// The market list: only entries the market can sell are kept.
#include <string>

#include "core/Market.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    for (const Market::Entry& entry : Market::ReadEntries(input)) {
        FuzzCheck(entry.type >= 0 && entry.type <= 2, "a known pack type");
        FuzzCheck(entry.content > 0, "a pack that gives something");
    }
}
