/*
 * Escapes text byte by byte for use in a query, so a multi-byte UTF-8 character becomes several
 * "%" sequences.
 */
#include "server/UrlEscape.h"

namespace Myapi {
namespace {

bool KeptAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '*':
        case '(':
        case ')':
        case '~':
        case '-':
        case '.':
        case '_':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string EscapeUrl(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, three characters for each byte.
    out.reserve(value.size() * 3);
    for (const char c : value) {
        // Where char is signed, a byte such as 0xC3 would be negative and its shift would index
        // outside kHex; unsigned, it gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsIs(byte)) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace Myapi
