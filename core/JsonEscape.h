#pragma once

#include <string>
#include <string_view>

namespace MyJson {

// `text` as the inside of a JSON string: '"' and '\' escaped, control characters U+0000–U+001F
// written as \n, \t, \r, \b, \f or \u00XX; everything else (UTF-8) unchanged.
[[nodiscard]] std::string EscapeString(std::string_view text);

}  // namespace MyJson
