// The libFuzzer entry points shared by every target under fuzz/.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: rule broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bad input is expected to log a line each time; writing millions of them would only slow the run.
    engine::Log::SetSink([](std::string_view) {});
    engine::Prefs::Install(engine::Prefs::OpenInMemory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzOne(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
