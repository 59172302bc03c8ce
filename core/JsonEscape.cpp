/*
 * Escapes text for the inside of a JSON string, byte by byte, and leaves the enclosing quotes to
 * the caller. Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
 */
#include "core/JsonEscape.h"

#include <cstdio>

namespace MyJson {

std::string EscapeString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // Compared as unsigned: where char is signed, a UTF-8 byte such as 0xC3 would be
                // negative and pass for a control character.
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace MyJson
