#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType : unsigned char { Restart, Yoyo };

// The moments a tween reports, in the order they come within one update: Start (once, at the first
// update, after the start values are taken), Update (after every update's values are written),
// StepComplete (after each finished loop), Complete (at the end), Kill (last: after a completion,
// or when killed).
enum class TweenEvent { Start, Update, StepComplete, Complete, Kill };

using TweenCallback = std::function<void()>;

class SequenceTween;

// One animation of a value over time: a delay, then `loops` loops of `duration` seconds, each eased.
// Owned by the scene's TweenSystem (top level) or by the SequenceTween it was added to (nested);
// callers hold a TweenHandle. Every tween may have a target object: once the target is destroyed the
// tween is dropped without any callback. Callbacks may kill or create tweens, this one included.
// Main thread only.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Ease and callbacks apply at any time; delay, loops and relative only before the
    // first update (and before the tween is added to a sequence).
    void SetEase(Ease value);
    // An empty curve is refused with a debug line.
    void SetEase(const AnimationCurve& value);
    // Seconds before the first update; negative reads as 0.
    void SetDelay(float seconds);
    // `count` loops (-1 endless, 0 reads as 1) of the given kind.
    void SetLoops(int count, LoopType type);
    // The end value is an offset from the start value taken at the first update.
    void SetRelative(bool value) { relative = value; }
    // Runs on unscaled frame time (keeps going while the game is paused by the time scale).
    void SetIgnoreTimeScale(bool value) { ignoreTimeScale = value; }
    // Replaces the callback of one event (an empty function clears it).
    void SetCallback(TweenEvent event, TweenCallback fn);
    // Kills `older` (without completing it) once this tween has taken its start values, before its
    // Start callback: for a new tween of the same value that takes over from a running one, which
    // has had its own update of that frame by then when it was made earlier.
    void SetSuperseded(std::weak_ptr<Tween> older) { superseded = std::move(older); }

    // False once killed, completed or dropped.
    [[nodiscard]] bool IsActive() const { return !killed; }
    // Active and not paused (also true while the delay runs).
    [[nodiscard]] bool IsPlaying() const { return !killed && !paused; }
    // True once the start values were taken.
    [[nodiscard]] bool IsStarted() const { return started; }
    // True inside a sequence, which then controls it.
    [[nodiscard]] bool IsNested() const { return parent != nullptr; }
    // Seconds played since the first update, delay excluded; within the current loop unless asked.
    [[nodiscard]] float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinite when endless), delay excluded.
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    [[nodiscard]] int CompletedLoops() const { return completedLoops; }
    [[nodiscard]] int Loops() const { return loops; }
    [[nodiscard]] float Delay() const { return static_cast<float>(delay); }
    // The target object, or null when none was given or it has been destroyed.
    [[nodiscard]] const Object* target() const { return owner.Get(); }
    [[nodiscard]] bool HasTarget() const { return hasTarget; }

    // Stops the tween for good. With `complete`, the end value is written first and Update and
    // Complete run; Kill runs in both cases. A tween inside a sequence refuses (kill the sequence).
    void Kill(bool complete = false);
    // Pause keeps the tween where it is until Play; top level only.
    void Pause();
    void Play();

    // Advances a top-level tween by one frame (TweenSystem, phase 6): the delay first, then play.
    void Tick(float scaledDelta, float unscaledDelta);
    // Asks for the memory of what the next Tick writes, ahead of it (a pass over many tweens).
    virtual void PrefetchTarget() const {}

protected:
    // `target` may be null (a sequence without owner). `duration` is seconds per loop.
    Tween(Ref<const Object> target, float duration);

    // Takes the start values; called once, at the first update (inside a sequence: when the
    // sequence first reaches it). Only called while the target lives.
    virtual void Capture() = 0;
    // Writes the value at `progress`, the eased fraction of one loop (0 = start value, exactly
    // 1 = end value; back and elastic eases overshoot). Only called while the target lives.
    virtual void Apply(float progress) = 0;
    // Plays the content of one loop from `from` to `to` seconds (either direction), running the
    // callbacks of what it passes when `callbacks` is set. Default: Apply at `to`.
    virtual void PlaySegment(double from, double to, bool callbacks);
    // Sets the content to `to` seconds without callbacks (a restart loop jumping back). Default:
    // Apply at `to`.
    virtual void JumpTo(double to);
    // Called once when the tween ends; `withCallbacks` is false when it was dropped silently.
    virtual void OnEnded(bool /*withCallbacks*/) {}

    // The eased progress at `contentTime` seconds into one loop.
    [[nodiscard]] float ProgressAt(double contentTime) const;
    [[nodiscard]] bool IsRelative() const { return relative; }
    [[nodiscard]] bool HasCustomEase() const { return curve != nullptr || ease != Ease::Linear; }
    [[nodiscard]] double LoopDuration() const { return duration; }
    void SetLoopDuration(double seconds) { duration = seconds; }
    // Runs a callback; false when this tween ended meanwhile (killed, or dropped because its
    // target was destroyed by the callback or, with no callback set, by what the update wrote).
    bool Fire(const TweenCallback& fn) {
        if (fn) return Call(fn);
        if (killed) return false;
        if (IsTargetAlive()) return true;
        Drop();
        return false;
    }
    [[nodiscard]] bool IsTargetAlive() const { return !hasTarget || owner.Get() != nullptr; }

private:
    friend class SequenceTween;
    friend class TweenSystem;

    // A tween that ended or joined a sequence, and where it sat in its tween system's list at its
    // last visit.
    struct Departure {
        const Tween* tween;
        size_t slot;
    };
    // Every departure is counted; while a tween system's pass runs it is also listed in the
    // pass's watch, so the pass drops it from the list without reading every tween again.
    static inline uint64_t departures = 0;
    static inline std::vector<Departure>* departureWatch = nullptr;
    void NoteDeparture() const {
        ++departures;
        if (departureWatch) departureWatch->push_back({this, slot});
    }

    struct Place {
        int loop;
        double local;  // seconds into that loop, in play direction
    };

    [[nodiscard]] double TotalDuration() const;
    [[nodiscard]] double FullLength() const;  // delay + all loops, for a sequence's timeline
    [[nodiscard]] Place Locate(double playTime) const;
    [[nodiscard]] double ContentTime(const Place& place) const;
    // Of a tween of one loop that lasts longer than kEpsilon: Locate(playTime).local for a time in
    // [0, duration], which is also its content time.
    [[nodiscard]] double OnlyLoopTime(double playTime) const;
    // Moves the play head to `playTime` seconds after the start (delay excluded).
    void GotoPlay(double playTime, bool callbacks, bool reverse = false);
    void PlayZeroLength(bool callbacks, int& stepsDone);
    void PlayForward(const Place& from, const Place& to, bool callbacks, int& stepsDone);
    // PlayForward from `position` to `playTime` for a tween of one loop (in [0, duration]).
    void PlayWithinOnlyLoop(double playTime, bool callbacks, int& stepsDone);
    // Inside a sequence: moves to `childTime` seconds of the child's own timeline (delay included).
    void RenderNested(double childTime, bool callbacks, bool reverse);
    void CompleteNow();
    // Ends the tween: with callbacks (Kill runs), or silently.
    void Finish();
    void Drop();
    [[nodiscard]] const TweenCallback& Callback(TweenEvent event) const;
    // Fire with a callback set.
    bool Call(const TweenCallback& fn);

    using Callbacks = std::array<TweenCallback, 5>;

    // What every update reads comes first, so a running tween is a few cache lines; the callbacks
    // and a custom curve live apart and only once set (most tweens have neither). The small
    // fields come last, where a derived class's own state follows them without padding.
    SequenceTween* parent = nullptr;
    Ref<const Object> owner;
    double duration = 0;
    double position = 0;  // play seconds since the first update, across loops
    int loops = 1;
    int completedLoops = 0;
    std::unique_ptr<AnimationCurve> curve;
    std::unique_ptr<Callbacks> callbacks;

    // Read only until the first update.
    double delay = 0;
    double waited = 0;  // delay seconds counted so far
    std::weak_ptr<Tween> superseded;

    uint32_t slot = 0;  // in the tween system's list, as of its last visit
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool hasTarget = false;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool delayDone = false;
    bool started = false;
    bool complete = false;
    bool completing = false;  // inside CompleteNow
    bool paused = false;
    bool killed = false;
};

}  // namespace engine
