/*
 * Maps clip names to lengths in seconds, which AudioSource reads to decide when a sound ends.
 */
#include "engine/media/AudioClips.h"

#include <map>

#include "engine/util/Log.h"

namespace engine {
namespace {

std::map<std::string, float, std::less<>>& Table() {
    static std::map<std::string, float, std::less<>> table;
    return table;
}

}  // namespace

void AudioClips::Register(std::string name, float lengthSeconds) {
    // Negated so that NaN is refused as well as 0 and below; AudioSource::Advance relies on a
    // positive length when it wraps a loop with fmod.
    if (!(lengthSeconds > 0)) {
        Log::Debug("engine: audio clip '" + name + "' needs a positive length");
        return;
    }
    Table()[std::move(name)] = lengthSeconds;
}

float AudioClips::Length(std::string_view name) {
    const auto it = Table().find(name);
    return it == Table().end() ? kDefaultLength : it->second;
}

bool AudioClips::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

void AudioClips::Clear() {
    Table().clear();
}

}  // namespace engine
