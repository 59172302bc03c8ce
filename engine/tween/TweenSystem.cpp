#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

constexpr size_t kFetchAhead = 4;
// The target of a tween is asked for once the tween's own state has come in.
constexpr size_t kTargetAhead = 2;
// A tween's state spans the first three lines of its memory (its class's fields follow the base's).
void PrefetchTween(const Tween* tween) {
    const auto* bytes = reinterpret_cast<const char*>(tween);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

}  // namespace

TweenSystem::TweenSystem(Scene& owner) : scene(owner) {
    hookId = scene.AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

TweenSystem::~TweenSystem() {
    scene.RemovePhaseHook(hookId);
}

std::weak_ptr<Tween> TweenSystem::Add(std::shared_ptr<Tween> tween) {
    std::weak_ptr<Tween> handle = tween;
    if (tween) tweens.push_back(std::move(tween));
    return handle;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    int killed = 0;
    // By index and up to the current end: callbacks may add tweens, which live on.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens[i].get();
        if (!t->IsActive() || t->IsNested() || t->target() != &target) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens[i].get();
        if (!t->IsActive() || t->IsNested()) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(const Object& target) const {
    return std::any_of(tweens.begin(), tweens.end(), [&](const std::shared_ptr<Tween>& t) {
        return t->IsActive() && !t->IsNested() && t->target() == &target;
    });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const std::shared_ptr<Tween>& t) {
        return t->IsActive() && !t->IsNested();
    }));
}

void TweenSystem::Update() {
    const float scaled = scene.time().deltaTime;
    const float unscaled = scene.time().unscaledDeltaTime;
    // Raw pointers are safe here: entries leave the list only below, after the pass.
    const size_t count = tweens.size();
    gone.assign(count, 0);
    departed.clear();
    size_t goneCount = 0;
    const uint64_t departuresBefore = Tween::departures;
    std::vector<Tween::Departure>* const outer = std::exchange(Tween::departureWatch, &departed);
    for (size_t i = 0; i < count; ++i) {
        // The tweens lie scattered over the heap: their state is fetched a few turns ahead.
        if (i + kFetchAhead < count) PrefetchTween(tweens[i + kFetchAhead].get());
        if (i + kTargetAhead < count) tweens[i + kTargetAhead]->PrefetchTarget();
        Tween& t = *tweens[i];
        t.Tick(scaled, unscaled);
        if (!t.IsActive() || t.IsNested()) {
            gone[i] = 1;
            ++goneCount;
        } else if (t.slot != i) {
            t.slot = static_cast<uint32_t>(i);
        }
    }
    Tween::departureWatch = outer;
    if (Tween::departures - departuresBefore != departed.size()) {
        // A pass run from inside this one noted some of them: every tween is checked.
        std::erase_if(tweens,
                      [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
        return;
    }
    // Tweens that ended after their own turn (superseded by a newer one, killed by a callback).
    for (const Tween::Departure& d : departed) {
        if (d.slot < count && !gone[d.slot] && tweens[d.slot].get() == d.tween) {
            gone[d.slot] = 1;
            ++goneCount;
        }
    }
    DropGone(count, goneCount);
}

void TweenSystem::DropGone(size_t passed, size_t goneCount) {
    for (size_t i = passed; i < tweens.size(); ++i) {
        const bool ended = !tweens[i]->IsActive() || tweens[i]->IsNested();
        gone.push_back(ended ? 1 : 0);
        goneCount += ended ? 1 : 0;
    }
    if (goneCount == 0) return;
    // The moves of std::remove_if, so the dropped tweens are released in the same order.
    const size_t first = static_cast<size_t>(std::find(gone.begin(), gone.end(), 1) - gone.begin());
    const unsigned char* isGone = gone.data();
    std::shared_ptr<Tween>* const all = tweens.data();
    const size_t size = tweens.size();
    size_t kept = first;
    for (size_t i = first + 1; i < size; ++i) {
        if (!isGone[i]) all[kept++] = std::move(all[i]);
    }
    tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(kept), tweens.end());
}

}  // namespace engine
