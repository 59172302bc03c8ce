/*
 * Keeps the clips in one function-local map shared by the whole process. Register repairs the clip
 * before storing it as const, so Find hands out shared pointers to clips that no longer change.
 */
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <map>

#include "engine/util/Log.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> table;
    return table;
}

}  // namespace

void AnimationClipTable::Register(AnimationClip clip) {
    // Written as a negation so that a NaN length is replaced too.
    if (!(clip.length > 0)) {
        Log::Debug("engine: animation clip '" + clip.name + "' has no positive length; using 1 s");
        clip.length = 1.0f;
    }
    for (AnimationEvent& e : clip.events) {
        if (e.time >= 0 && e.time <= clip.length) continue;
        Log::Debug("engine: animation clip '" + clip.name + "': event '" + e.functionName +
                   "' lies outside the clip and is moved to its edge");
        e.time = std::clamp(e.time, 0.0f, clip.length);
    }
    // Stable, so events at the same time keep the order in which content listed them.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The key is copied first because the next line moves the clip, name included.
    std::string name = clip.name;
    Table()[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationClipTable::Find(std::string_view name) {
    const auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void AnimationClipTable::Clear() {
    Table().clear();
}

}  // namespace engine
