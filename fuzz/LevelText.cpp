// The shared rules of level texts: 32-bit decimals, 16-bit counts, the general number form.
#include <cstring>
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "runner/LevelText.h"

void FuzzOne(std::string_view input) {
    if (const auto value = LevelText::ParseInt32(input)) {
        const auto again = LevelText::ParseInt32(std::to_string(*value));
        FuzzCheck(again == value, "a parsed integer reads back from its decimal text");
    }
    if (input.size() >= sizeof(double)) {
        double real = 0;
        std::memcpy(&real, input.data(), sizeof real);
        (void)LevelText::ToInt16(real);
        float single = 0;
        std::memcpy(&single, input.data(), sizeof single);
        (void)LevelText::Number(single);
    }
}
