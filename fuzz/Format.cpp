// The formatter: any pattern over a fixed list of every argument kind.
#include <cstdint>

#include "engine/util/Format.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    (void)engine::Format(input, 42, -7, std::uint64_t{18446744073709551615u}, 3.25f, -1.0e300, 0.1, "text",
                         true, 'c');
}
