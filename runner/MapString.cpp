/*
 * Converts between module codes and their comma-separated text; reading back a joined, non-empty
 * list gives the same codes.
 */
#include "runner/MapString.h"

#include "runner/LevelText.h"

std::string MapString::Join(std::span<const int> codes) {
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(codes[i]);
    }
    return text;
}

// Reading is all or nothing: the first bad item discards the codes gathered so far.
std::optional<std::vector<int>> MapString::Parse(std::string_view text) {
    if (!LevelText::IsPresent(text)) return std::nullopt;
    std::vector<int> codes;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::optional<int> code = LevelText::ParseInt32(item);
        if (!code) return std::nullopt;
        codes.push_back(*code);
        // The last item has no comma after it, so it is stored before the loop ends.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return codes;
}
