/*
 * Plays a sorted list of child tweens and callbacks as the content of one loop of the base tween.
 * The adding methods keep the base's loop duration equal to `length`, so the base can work out
 * loops, yoyo and ease as for a plain value. While playing, the base hands over content times;
 * these go through Warp, and PlayForward, PlayBackward or JumpTo then gives each child its own
 * local time through RenderNested. A child that completes is kept until OnEnded, so a later loop
 * can rewind it.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {

SequenceTween::SequenceTween(Ref<const Object> target) : Tween(std::move(target), 0) {
    SetEase(Ease::Linear);
}

bool SequenceTween::CanChange() const {
    if (IsStarted() || !IsActive()) {
        Log::Debug("tween: a sequence cannot change after its first update or once ended");
        return false;
    }
    return true;
}

bool SequenceTween::CanAdopt(const std::shared_ptr<Tween>& tween) const {
    if (!CanChange()) return false;
    if (!tween || !tween->IsActive() || tween->IsStarted() || tween->IsNested()) {
        Log::Debug("tween: only a fresh tween that is in no sequence can be added to a sequence");
        return false;
    }
    // A tween that already has a parent was refused above, so a cycle could only come from adding
    // this sequence or its outermost parent. The walk upwards meets both.
    for (const Tween* t = this; t; t = t->parent) {
        if (t == tween.get()) {
            Log::Debug("tween: a sequence cannot contain itself");
            return false;
        }
    }
    return true;
}

double SequenceTween::Length(const Entry& entry) {
    return entry.tween ? entry.tween->FullLength() : 0.0;
}

void SequenceTween::Place(Entry entry) {
    // The search lands behind entries with the same start, so items at equal times run in the
    // order they were added.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.start,
                                     [](double t, const Entry& e) { return t < e.start; });
    // Length reads the entry's tween, so this has to come before the entry is moved into the list.
    length = std::max(length, entry.start + Length(entry));
    SetLoopDuration(length);
    entries.insert(at, std::move(entry));
}

bool SequenceTween::AddTween(double at, const std::shared_ptr<Tween>& tween) {
    if (!CanAdopt(tween)) return false;
    if (tween->loops < 0) {
        Log::Debug("tween: an endless tween inside a sequence plays one loop");
        tween->loops = 1;
    }
    // From here the sequence drives the tween: Tick ignores a tween with a parent, and the
    // departure lets the tween system drop it from its list.
    tween->parent = this;
    tween->NoteDeparture();
    lastStart = at;
    Place({at, tween, {}});
    return true;
}

bool SequenceTween::Append(const std::shared_ptr<Tween>& tween) {
    return AddTween(length, tween);
}

bool SequenceTween::Join(const std::shared_ptr<Tween>& tween) {
    return AddTween(lastStart, tween);
}

bool SequenceTween::Insert(double time, const std::shared_ptr<Tween>& tween) {
    return AddTween(std::max(0.0, time), tween);
}

bool SequenceTween::Prepend(const std::shared_ptr<Tween>& tween) {
    if (!CanAdopt(tween)) return false;
    // FullLength counts an endless tween as one loop, which is what AddTween cuts it down to. With
    // entries at 0 and 2, a tween of 1.5 s moves them to 1.5 and 3.5.
    const double shift = tween->FullLength();
    for (Entry& e : entries)
        e.start += shift;
    length += shift;
    AddTween(0, tween);
    return true;
}

void SequenceTween::AppendInterval(double seconds) {
    if (!CanChange() || !(seconds > 0)) return;
    // A Join after this starts together with the gap, not behind it.
    lastStart = length;
    length += seconds;
    SetLoopDuration(length);
}

void SequenceTween::PrependInterval(double seconds) {
    if (!CanChange() || !(seconds > 0)) return;
    for (Entry& e : entries)
        e.start += seconds;
    length += seconds;
    SetLoopDuration(length);
}

void SequenceTween::AppendCallback(TweenCallback fn) {
    if (!CanChange()) return;
    lastStart = length;
    Place({length, nullptr, std::move(fn)});
}

void SequenceTween::InsertCallback(double time, TweenCallback fn) {
    if (!CanChange()) return;
    Place({std::max(0.0, time), nullptr, std::move(fn)});
}

double SequenceTween::Warp(double time) const {
    // Linear keeps the times exact, so items that touch stay touching.
    if (length <= 0 || !HasCustomEase()) return time;
    // The clamp holds an overshooting ease inside the timeline. With a length of 4 and an eased
    // progress of 0.25, the content stands at second 1.
    return std::clamp(length * static_cast<double>(ProgressAt(time)), 0.0, length);
}

void SequenceTween::PlaySegment(double from, double to, bool callbacks) {
    // The direction is judged after the warp, because an ease that swings back moves the content
    // backwards while the sequence itself plays forwards.
    const double a = Warp(from);
    const double b = Warp(to);
    if (b >= a) {
        PlayForward(a, b, callbacks);
    } else {
        PlayBackward(a, b, callbacks);
    }
}

// Covers the times after `a` up to and including `b`, so a callback on the border of two passes
// runs once: going 0 to 1, then 1 to 2, one at 1 belongs to the first pass. `includeStart` also
// lets in what ends exactly at `a`; without it the first pass would skip a callback at 0.
void SequenceTween::PlayForward(double a, double b, bool callbacks) {
    const bool inclusive = includeStart;
    includeStart = false;
    // By index: entries do not change once the sequence plays, but callbacks may re-enter.
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.start > b) break;
        const double end = e.start + Length(e);
        if (inclusive ? end < a : end <= a) continue;
        if (e.tween) {
            e.tween->RenderNested(std::clamp(b - e.start, 0.0, end - e.start), callbacks, false);
        } else if (callbacks && !Fire(e.callback)) {
            return;
        }
        if (!IsActive()) return;
    }
}

// The mirror of PlayForward: from 3 back to 1, a callback at 3 is left out, as the pass that
// arrived there ran it, and one at 1 runs.
void SequenceTween::PlayBackward(double a, double b, bool callbacks) {
    for (size_t i = entries.size(); i-- > 0;) {
        const Entry& e = entries[i];
        const double end = e.start + Length(e);
        if (end < b || e.start >= a) continue;
        if (e.tween) {
            e.tween->RenderNested(std::clamp(b - e.start, 0.0, end - e.start), callbacks, true);
        } else if (callbacks && !Fire(e.callback)) {
            return;
        }
        if (!IsActive()) return;
    }
}

void SequenceTween::JumpTo(double to) {
    const double b = Warp(to);
    // Last to first, so the earliest child writes last. If one child moves a value 0 to 5 and the
    // next 5 to 10, a jump to 0 writes 5, then 0.
    for (size_t i = entries.size(); i-- > 0;) {
        const Entry& e = entries[i];
        if (!e.tween) continue;
        e.tween->RenderNested(std::clamp(b - e.start, 0.0, Length(e)), false, true);
        if (!IsActive()) return;
    }
    // Back at the start, the next loop has to run callbacks at 0 again.
    includeStart = b <= 0;
}

void SequenceTween::OnEnded(bool withCallbacks) {
    for (const Entry& e : entries) {
        if (!e.tween) continue;
        if (withCallbacks) {
            e.tween->Finish();
        } else {
            e.tween->Drop();
        }
    }
}

}  // namespace engine
