#pragma once

#include <string>
#include <string_view>

namespace Myapi {

// A query value as the game server expects it: UTF-8 bytes, a space as "+", letters, digits and
// * ( ) ~ - . _ kept, every other byte as "%" and two upper-case hex digits. A plain function over
// text, so any value (a device id, a name, a token) can be put into a query safely.
[[nodiscard]] std::string EscapeUrl(std::string_view value);

}  // namespace Myapi
