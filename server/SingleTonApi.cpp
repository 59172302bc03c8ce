/*
 * Decides whether an answer holds a record by trimming blanks from both ends and comparing the
 * rest with "null".
 */
#include "server/SingleTonApi.h"

#include <algorithm>

namespace Myapi::api_detail {

bool IsNoRecord(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // Must precede the dereference of `first`, which equals end() for blank text.
    if (first >= last) return true;
    return std::string_view(&*first, static_cast<size_t>(last - first)) == "null";
}

}  // namespace Myapi::api_detail
