/*
 * Moves a play head over a delay and a number of loops, and turns each new position into an eased
 * value and a series of events. Tick counts the delay, then calls GotoPlay; a sequence reaches
 * GotoPlay through RenderNested instead. GotoPlay takes the start values once, splits the move
 * into loops with Locate, and hands content times to PlaySegment and JumpTo, which a derived class
 * may override. Callbacks can end the tween at any point, so `killed` is checked again after each
 * step that may run one. All endings go through Finish, which runs the Kill callback, or the
 * silent Drop.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/util/Log.h"

namespace engine {
namespace {

// Play times this close to a loop boundary count as on it: frame steps summed in floating point
// land a hair to either side of the exact end.
constexpr double kEpsilon = 1e-5;

// What a tween without callbacks of its own reads for every event.
const TweenCallback kNoCallback;

}  // namespace

Tween::Tween(Ref<const Object> target, float seconds) : owner(std::move(target)) {
    // Remembered apart from the reference, so that a target destroyed later can be told from one
    // that was never given.
    hasTarget = static_cast<bool>(owner);
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Debug("tween: duration " + std::to_string(seconds) + " is not a valid length, 0 is used");
        seconds = 0;
    }
    duration = seconds;
}

// ---- settings ---------------------------------------------------------------------------------

void Tween::SetEase(Ease value) {
    ease = value;
    // ProgressAt prefers a curve over `ease`, so an old curve would hide the new setting.
    curve.reset();
}

void Tween::SetEase(const AnimationCurve& value) {
    if (value.empty()) {
        Log::Debug("tween: an ease curve without keys is ignored");
        return;
    }
    curve = std::make_unique<AnimationCurve>(value);
}

void Tween::SetDelay(float seconds) {
    // A parent has already placed its items by this tween's FullLength, which includes the delay
    // and the loops.
    if (started || parent) {
        Log::Debug("tween: SetDelay after the tween started or joined a sequence is ignored");
        return;
    }
    delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0;
}

void Tween::SetLoops(int count, LoopType type) {
    if (started || parent) {
        Log::Debug("tween: SetLoops after the tween started or joined a sequence is ignored");
        return;
    }
    loops = count < 0 ? -1 : std::max(count, 1);
    loopType = type;
}

void Tween::SetCallback(TweenEvent event, TweenCallback fn) {
    if (!callbacks) {
        // Clearing an event when none was ever set needs no storage.
        if (!fn) return;
        callbacks = std::make_unique<Callbacks>();
    }
    (*callbacks)[static_cast<size_t>(event)] = std::move(fn);
}

const TweenCallback& Tween::Callback(TweenEvent event) const {
    return callbacks ? (*callbacks)[static_cast<size_t>(event)] : kNoCallback;
}

// ---- queries ----------------------------------------------------------------------------------

double Tween::TotalDuration() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
}

double Tween::FullLength() const {
    // An endless tween counts as one loop, which keeps a timeline finite. A delay of 0.5 and 3
    // loops of 2 s give 6.5.
    return delay + duration * std::max(loops, 1);
}

float Tween::Elapsed(bool includeLoops) const {
    return static_cast<float>(includeLoops ? position : Locate(position).local);
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? TotalDuration() : duration);
}

// With loops of 2 s, 3 gives loop 1 at 1 s, and 4 first gives loop 2 at 0, which is turned into
// loop 1 at 2 s. A time a hair below 4 ends up there too, since kEpsilon lifts it over the
// boundary before the step back.
Tween::Place Tween::Locate(double playTime) const {
    if (duration <= kEpsilon) return {0, 0};
    // Within the first loop (where most updates are) the floor is 0 without asking for it.
    const double loopsIn = (playTime + kEpsilon) / duration;
    int loop = loopsIn >= 0 && loopsIn < 1 ? 0 : static_cast<int>(std::floor(loopsIn));
    double local = playTime - loop * duration;
    // Exactly on a boundary shows the end of the finished loop, not the start of the next.
    if (loop > 0 && local <= kEpsilon) {
        --loop;
        local = duration;
    }
    if (loops > 0 && loop >= loops) {
        loop = loops - 1;
        local = duration;
    }
    return {loop, std::clamp(local, 0.0, duration)};
}

double Tween::OnlyLoopTime(double playTime) const {
    return (playTime + kEpsilon) / duration < 1 ? playTime : duration;
}

double Tween::ContentTime(const Place& place) const {
    // Odd loops of a yoyo run mirrored: 0.5 s into loop 1 of a 2 s tween shows the content at 1.5
    // s.
    const bool backwards = loopType == LoopType::Yoyo && place.loop % 2 == 1;
    return backwards ? duration - place.local : place.local;
}

float Tween::ProgressAt(double contentTime) const {
    // A tween without length shows its end value at once; this also avoids a division by zero.
    if (duration <= kEpsilon) return 1;
    const float t = static_cast<float>(std::clamp(contentTime / duration, 0.0, 1.0));
    return curve ? curve->Evaluate(t) : Evaluate(ease, t);
}

// ---- control ----------------------------------------------------------------------------------

void Tween::Kill(bool completeFirst) {
    if (killed) return;
    if (parent) {
        Log::Debug("tween: Kill of a tween inside a sequence is ignored; kill the sequence instead");
        return;
    }
    if (!IsTargetAlive()) {
        Drop();
        return;
    }
    // Completing from inside the completion (a callback of this tween) just ends it.
    if (completeFirst && !complete && !completing) {
        CompleteNow();
    } else if (!completing || !completeFirst) {
        // Kill(true) from a callback inside CompleteNow takes neither branch: CompleteNow carries
        // on and calls Finish itself. Kill(false) there ends the tween right away, and CompleteNow
        // stops at its next check.
        Finish();
    }
}

void Tween::Pause() {
    if (parent) {
        Log::Debug("tween: Pause of a tween inside a sequence is ignored");
        return;
    }
    paused = true;
}

void Tween::Play() {
    if (parent) {
        Log::Debug("tween: Play of a tween inside a sequence is ignored");
        return;
    }
    paused = false;
}

void Tween::Tick(float scaledDelta, float unscaledDelta) {
    if (killed || parent || paused) return;
    const double delta = ignoreTimeScale ? unscaledDelta : scaledDelta;
    if (!delayDone) {
        waited += delta;
        if (waited + kEpsilon < delay) {
            // GotoPlay, which normally notices a destroyed target, is not reached during the
            // delay.
            if (!IsTargetAlive()) Drop();
            return;
        }
        // With a delay of 1 s and 1.02 s waited, play starts at 0.02 s. The max below covers a
        // wait that passed only thanks to kEpsilon.
        delayDone = true;
        // The part of this frame left after the delay is already played.
        GotoPlay(std::max(0.0, waited - delay), true);
        return;
    }
    GotoPlay(position + delta, true);
}

// ---- playing ----------------------------------------------------------------------------------

void Tween::PlaySegment(double /*from*/, double to, bool /*callbacks*/) {
    Apply(ProgressAt(to));
}

void Tween::JumpTo(double to) {
    Apply(ProgressAt(to));
}

bool Tween::Call(const TweenCallback& fn) {
    if (killed) return false;
    {
        // A copy: the callback may replace itself through its handle.
        const TweenCallback call = fn;
        call();
    }
    // The callback may have killed this tween or destroyed its target. Callers must stop at once
    // on false.
    if (killed) return false;
    if (!IsTargetAlive()) {
        Drop();
        return false;
    }
    return true;
}

void Tween::GotoPlay(double playTime, bool withCallbacks, bool reverse) {
    if (killed) return;
    if (!IsTargetAlive()) {
        Drop();
        return;
    }
    if (!started) {
        started = true;
        Capture();
        // Killed after Capture, so this tween starts from the value the older one wrote last. The
        // exchange empties the link first, and the older tween's Kill callback may end this tween,
        // hence the check that follows.
        if (const std::shared_ptr<Tween> older = std::exchange(superseded, {}).lock()) older->Kill();
        if (killed) return;
        if (withCallbacks && !Fire(Callback(TweenEvent::Start))) return;
    }
    const double total = TotalDuration();
    playTime = std::clamp(playTime, 0.0, total);
    bool reachesEnd = loops > 0 && playTime >= total - kEpsilon;
    // Snapping to the exact total keeps rounding errors out of the final position. An endless
    // tween has an infinite total and is kept from this by the `loops > 0` test.
    if (reachesEnd) playTime = total;
    int steps = 0;
    if (duration <= kEpsilon) {
        if (reverse) {
            Apply(0);
            completedLoops = 0;
            complete = false;
            // With no length, any time counts as the end, so without this a rewind would complete
            // the tween again.
            reachesEnd = false;
        } else {
            PlayZeroLength(withCallbacks, steps);
        }
    } else if (playTime >= position && loops == 1) {
        PlayWithinOnlyLoop(playTime, withCallbacks, steps);
    } else if (playTime >= position) {
        PlayForward(Locate(position), Locate(playTime), withCallbacks, steps);
    } else {
        // Backwards only happens inside a sequence that rewinds or plays a yoyo loop back.
        const Place from = Locate(position);
        const Place to = Locate(playTime);
        if (from.loop == to.loop) {
            PlaySegment(ContentTime(from), ContentTime(to), withCallbacks);
        } else {
            // A rewind across loops sets the content directly, without playing the loops between
            // or running their callbacks.
            JumpTo(ContentTime(to));
        }
        // Counted anew from the new place, so loops that are played again report StepComplete
        // again. A place at the very end of a loop counts that loop as finished.
        completedLoops = to.local >= duration ? to.loop + 1 : to.loop;
        complete = false;
    }
    if (killed) return;
    position = playTime;
    if (withCallbacks) {
        if (!Fire(Callback(TweenEvent::Update))) return;
        // One call for each loop finished in this move: a step from 0 to 2.5 with loops of 1 s
        // gives two, both after the final value is written.
        for (int i = 0; i < steps; ++i) {
            if (!Fire(Callback(TweenEvent::StepComplete))) return;
        }
    }
    if (reachesEnd && !complete) {
        // Set before the callback, so a Kill(true) from inside it goes straight to Finish rather
        // than completing twice.
        complete = true;
        if (withCallbacks && !Fire(Callback(TweenEvent::Complete))) return;
        // A nested tween stays alive after completing, since its sequence may still rewind it.
        if (!parent) Finish();
    }
}

void Tween::PlayZeroLength(bool withCallbacks, int& steps) {
    // Every loop of a zero-length tween ends at once; an endless one ends one loop per update.
    const int run = loops < 0 ? 1 : std::max(0, loops - completedLoops);
    for (int i = 0; i < run; ++i) {
        // From the second loop on, the content is put back to its start first, so that a sequence
        // without length runs its callbacks again in each loop.
        if (completedLoops > 0) JumpTo(0);
        PlaySegment(0, 0, withCallbacks);
        if (killed) return;
        ++completedLoops;
        ++steps;
    }
}

void Tween::PlayWithinOnlyLoop(double playTime, bool withCallbacks, int& steps) {
    // What PlayForward does with the places Locate finds when there is one loop: the play head stays
    // in it, and a time at its end (within kEpsilon) is the end.
    const double from = OnlyLoopTime(position);
    const double to = OnlyLoopTime(playTime);
    PlaySegment(from, to, withCallbacks);
    if (killed) return;
    // A tween already at its end can be moved there again; the count keeps StepComplete from being
    // reported twice.
    if (to >= duration && completedLoops < 1) {
        completedLoops = 1;
        ++steps;
    }
}

// Plays every loop on the way in full, so content callbacks are not skipped by a long frame. With
// loops of 2 s, going from 1.5 to 4.5 plays 1.5 to 2 in loop 0, all of loop 1, then 0 to 0.5 in
// loop 2.
void Tween::PlayForward(const Place& from, const Place& to, bool withCallbacks, int& steps) {
    for (int loop = from.loop; loop <= to.loop; ++loop) {
        const double a = loop == from.loop ? from.local : 0.0;
        const double b = loop == to.loop ? to.local : duration;
        // A yoyo loop needs no jump, as it begins where the one before it ended.
        if (loop != from.loop && loopType == LoopType::Restart) JumpTo(0);
        PlaySegment(ContentTime({loop, a}), ContentTime({loop, b}), withCallbacks);
        if (killed) return;
        // Locate puts a boundary at the end of the finished loop, so the next move begins by
        // playing that end once more. The comparison keeps the loop from being counted again.
        if (b >= duration && loop + 1 > completedLoops) {
            completedLoops = loop + 1;
            ++steps;
        }
    }
}

void Tween::RenderNested(double childTime, bool withCallbacks, bool reverse) {
    if (killed) return;
    // A child starts only when the sequence first plays forward into it.
    if (!started && (reverse || !withCallbacks || childTime + kEpsilon < delay)) return;
    // Takes the child's delay off its time. A started child rewound into its delay gives a
    // negative time, which GotoPlay clamps to the start value.
    GotoPlay(childTime - delay, withCallbacks, reverse);
}

void Tween::CompleteNow() {
    completing = true;
    const bool wasStarted = started;
    if (!started) {
        started = true;
        // The start values are needed even when nothing was played, as the end may be an offset
        // from them. The Start callback does not run on this path.
        Capture();
    }
    // A yoyo with an even number of loops finishes where it began, so its final value is the start
    // value.
    const bool endsAtStart = loops > 0 && loopType == LoopType::Yoyo && loops % 2 == 0;
    const double endContent = endsAtStart ? 0.0 : duration;
    const double nowContent = wasStarted ? ContentTime(Locate(position)) : 0.0;
    PlaySegment(nowContent, endContent, true);
    if (killed) return;
    // An endless tween has no total to move to, so its position and loop count stay as they are.
    if (loops > 0) {
        position = TotalDuration();
        completedLoops = loops;
    }
    if (!Fire(Callback(TweenEvent::Update))) return;
    // Runs once, however many loops were cut short.
    if (!Fire(Callback(TweenEvent::StepComplete))) return;
    complete = true;
    if (!Fire(Callback(TweenEvent::Complete))) return;
    Finish();
}

void Tween::Finish() {
    if (killed) return;
    // Set before anything else runs, so a Kill from one of the callbacks below returns at once
    // instead of ending the tween twice.
    killed = true;
    NoteDeparture();
    OnEnded(true);
    const TweenCallback onKill = Callback(TweenEvent::Kill);
    // Nested tweens have run their Kill callbacks in OnEnded by now and may have destroyed the
    // target, so it is checked again here.
    if (onKill && IsTargetAlive()) onKill();
}

void Tween::Drop() {
    if (killed) return;
    killed = true;
    NoteDeparture();
    // Passes the silence on: a sequence drops its children too, so their Kill callbacks do not run
    // either.
    OnEnded(false);
}

}  // namespace engine
