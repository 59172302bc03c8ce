#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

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
    for (size_t i = 0; i < count; ++i)
        tweens[i]->Tick(scaled, unscaled);
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

}  // namespace engine
