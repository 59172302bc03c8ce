#pragma once

#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// The common part of TweenHandle and SequenceHandle: a weak handle to one tween, with fluent setters
// that return the handle itself. Every call on a handle whose tween has ended does nothing (queries
// read false or 0). Copy freely; main thread only.
template <class Self>
class BasicTweenHandle {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(std::weak_ptr<Tween> tween) : weak(std::move(tween)) {}

    // True until the tween completes, is killed or is dropped.
    [[nodiscard]] bool IsActive() const {
        auto t = Lock();
        return t && t->IsActive();
    }
    // Active and not paused.
    [[nodiscard]] bool IsPlaying() const {
        auto t = Lock();
        return t && t->IsPlaying();
    }
    // Seconds played since the first update (delay excluded), across loops unless asked.
    [[nodiscard]] float Elapsed(bool includeLoops = true) const {
        auto t = Lock();
        return t ? t->Elapsed(includeLoops) : 0.0f;
    }
    // Seconds of one loop or of all loops (infinite when endless).
    [[nodiscard]] float Duration(bool includeLoops = true) const {
        auto t = Lock();
        return t ? t->Duration(includeLoops) : 0.0f;
    }
    [[nodiscard]] int CompletedLoops() const {
        auto t = Lock();
        return t ? t->CompletedLoops() : 0;
    }

    // Stops the tween: with `complete`, writes the end value and runs Update and Complete first;
    // Kill runs in both cases. Safe from any callback, including the tween's own.
    void Kill(bool complete = false) const {
        if (auto t = Lock()) t->Kill(complete);
    }
    // Jumps to the end: the end value, then Update, Complete and Kill.
    void Complete() const { Kill(true); }
    void Pause() const {
        if (auto t = Lock()) t->Pause();
    }
    void Play() const {
        if (auto t = Lock()) t->Play();
    }

    Self& SetEase(Ease ease) {
        return With([&](Tween& t) { t.SetEase(ease); });
    }
    Self& SetEase(const AnimationCurve& curve) {
        return With([&](Tween& t) { t.SetEase(curve); });
    }
    // Seconds before the first update.
    Self& SetDelay(float seconds) {
        return With([&](Tween& t) { t.SetDelay(seconds); });
    }
    // `count` loops, -1 for endless.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return With([&](Tween& t) { t.SetLoops(count, type); });
    }
    // The target value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        return With([&](Tween& t) { t.SetRelative(relative); });
    }
    // Plays on unscaled frame time.
    Self& SetIgnoreTimeScale(bool ignore = true) {
        return With([&](Tween& t) { t.SetIgnoreTimeScale(ignore); });
    }
    // Kills `older` once this tween has taken its start values (see Tween::SetSuperseded).
    Self& Supersede(const BasicTweenHandle& older) {
        return With([&](Tween& t) { t.SetSuperseded(older.weak); });
    }
    Self& OnStart(TweenCallback fn) { return On(TweenEvent::Start, std::move(fn)); }
    Self& OnUpdate(TweenCallback fn) { return On(TweenEvent::Update, std::move(fn)); }
    Self& OnStepComplete(TweenCallback fn) { return On(TweenEvent::StepComplete, std::move(fn)); }
    Self& OnComplete(TweenCallback fn) { return On(TweenEvent::Complete, std::move(fn)); }
    Self& OnKill(TweenCallback fn) { return On(TweenEvent::Kill, std::move(fn)); }

    // The tween while it exists (the engine's own use: sequences, the tween system, tests).
    [[nodiscard]] std::shared_ptr<Tween> Lock() const { return weak.lock(); }

private:
    template <class Fn>
    Self& With(Fn&& fn) {
        if (auto t = Lock()) fn(*t);
        return static_cast<Self&>(*this);
    }
    Self& On(TweenEvent event, TweenCallback fn) {
        return With([&](Tween& t) { t.SetCallback(event, std::move(fn)); });
    }

    std::weak_ptr<Tween> weak;
};

// A handle to one tween, as returned by the Tweens factories.
class TweenHandle final : public BasicTweenHandle<TweenHandle> {
public:
    using BasicTweenHandle::BasicTweenHandle;
};

// A handle to a sequence: the tween controls plus the timeline builders. Build the timeline before
// the sequence's first update (the frame's phase 6); tweens added must be fresh.
class SequenceHandle final : public BasicTweenHandle<SequenceHandle> {
public:
    using BasicTweenHandle::BasicTweenHandle;

    // At the end of the timeline.
    SequenceHandle& Append(const TweenHandle& tween);
    // At the same time as the item added last.
    SequenceHandle& Join(const TweenHandle& tween);
    // At `time` seconds of the timeline.
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    // At the start, pushing the rest later.
    SequenceHandle& Prepend(const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(TweenCallback fn);
    SequenceHandle& InsertCallback(float time, TweenCallback fn);

    // The same sequence as a plain handle (to nest it in another sequence).
    operator TweenHandle() const { return TweenHandle(Lock()); }
};

}  // namespace engine
