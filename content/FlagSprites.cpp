/*
 * Reads a text list of flags and registers one sized sprite for every well-formed line, counting
 * the successes.
 */
#include "content/FlagSprites.h"

#include <sstream>
#include <string>

#include "engine/data/Resources.h"
#include "engine/util/Log.h"

namespace content {

int RegisterFlagSprites() {
    const engine::TextAsset* list = engine::Resources::LoadText("Flags/flags");
    if (!list) {
        engine::Log::Debug("content: flag list Flags/flags is missing");
        return 0;
    }
    std::istringstream lines(list->text);
    int registered = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before the skip below, so the reported number matches the line in the file,
        // comments and blanks included.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code;
        int width = 0;
        int height = 0;
        // "de 60 40" passes; "de 60" and "de 0 40" are reported. Further fields after the height
        // are ignored.
        if (!(fields >> code >> width >> height) || width <= 0 || height <= 0) {
            engine::Log::Debug("content: Flags/flags line " + std::to_string(lineNumber) +
                               " is not \"code width height\"");
            continue;
        }
        engine::Resources::RegisterSprite("Flags/" + code, width, height);
        ++registered;
    }
    return registered;
}

}  // namespace content
