/*
 * Turns a queued event into one line of text and back. todatalog writes three leading fields, then
 * the optional parameter and body parts; fromDatalog consumes the text from the left in the same
 * order, so a change to one must be matched in the other. Parameter values go through the full URL
 * escaping, while the body hides only two characters.
 */
#include "server/LogOb.h"

#include <charconv>

#include "server/UrlEscape.h"

namespace Myapi {
namespace {

constexpr std::string_view kParamsTag = "p:";
constexpr std::string_view kDataTag = "d:";

// The "%" must be escaped along with ";": a body that already holds the text "%3B" is stored as
// "%253B" and comes back as "%3B", not as ";".
std::string EscapeBody(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    for (const char c : body) {
        if (c == '%') {
            out += "%25";
        } else if (c == ';') {
            out += "%3B";
        } else {
            out += c;
        }
    }
    return out;
}

// Goes once from left to right and steps over each decoded sequence, so a "%" it has just produced
// never starts another one. Any other "%" sequence is kept as it stands.
std::string UnescapeBody(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else if (text.compare(i, 3, "%3B") == 0) {
            out += ';';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inverse of EscapeUrl; false for a broken "%" sequence.
bool UnescapeValue(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // A sequence cut off by the end of the text yields -1 and is refused; "%2C" gives 2 *
            // 16 + 12 = 44, a comma.
            const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return true;
}

// from_chars stops at the first character that is no digit, so the check against `end` is what
// refuses "3x". Empty and out-of-range text fail through `code`.
bool ReadInt(std::string_view text, int& out) {
    const auto end = text.data() + text.size();
    const auto [ptr, code] = std::from_chars(text.data(), end, out);
    return code == std::errc() && ptr == end;
}

bool ReadParams(std::string_view text, LogParams& out) {
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        const size_t eq = pair.find('=');
        // A pair needs a non-empty key and an "="; an empty value is accepted.
        if (eq == std::string_view::npos || eq == 0) return false;
        std::string value;
        if (!UnescapeValue(pair.substr(eq + 1), value)) return false;
        out.emplace_back(std::string(pair.substr(0, eq)), std::move(value));
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return true;
}

std::optional<LogOb> Bad(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// The next comma-separated field of `text`, removed from it.
std::string_view NextField(std::string_view& text) {
    const size_t comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    return field;
}

}  // namespace

std::string LogOb::todatalog() const {
    std::string text =
        std::to_string(idlog) + "," + std::string(NameOf(eventLog)) + "," + std::to_string(countTry);
    if (!param.empty()) {
        text += ",";
        text += kParamsTag;
        for (size_t i = 0; i < param.size(); ++i) {
            if (i > 0) text += '&';
            text += param[i].first + "=" + EscapeUrl(param[i].second);
        }
    }
    if (!data.empty()) {
        text += ",";
        text += kDataTag;
        text += EscapeBody(data);
    }
    return text;
}

std::optional<LogOb> LogOb::fromDatalog(std::string_view datalog, std::string* error) {
    LogOb log;
    std::string_view rest = datalog;
    if (!ReadInt(NextField(rest), log.idlog)) return Bad(error, "no id");
    const std::optional<MyEventLog> event = EventNamed(NextField(rest));
    if (!event) return Bad(error, "unknown event");
    log.eventLog = *event;
    const bool hasMore = rest.find(',') != std::string_view::npos;
    std::string_view tries = hasMore ? NextField(rest) : std::exchange(rest, std::string_view());
    if (!ReadInt(tries, log.countTry)) return Bad(error, "no try count");
    if (rest.starts_with(kParamsTag)) {
        // Without a body `dataAt` is npos, and npos - 2 is still far past the end, so substr takes
        // all that is left. For "p:a=1,d:x" it is 5, and the length 5 - 2 = 3 gives "a=1".
        const size_t dataAt = rest.find(",d:");
        if (!ReadParams(rest.substr(kParamsTag.size(), dataAt - kParamsTag.size()), log.param))
            return Bad(error, "damaged parameters");
        // Drops only the comma, so that `rest` starts with "d:" for the check below.
        rest = dataAt == std::string_view::npos ? std::string_view() : rest.substr(dataAt + 1);
    }
    if (rest.starts_with(kDataTag)) {
        log.data = UnescapeBody(rest.substr(kDataTag.size()));
    } else if (!rest.empty()) {
        return Bad(error, "unknown part");
    }
    return log;
}

}  // namespace Myapi
