/*
 * Runs coroutine sequences and delayed calls from one list of waiters. Start runs a sequence until
 * a wait calls Suspend, which files an entry in `waiting`; RunDue takes that list, resumes or
 * calls what is due and keeps the rest in order. `routines` holds the state of each unfinished
 * sequence until Finish destroys its coroutine frame. Ended or cancelled entries stay in the list
 * until a pass finds them due or Clear empties it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Frame steps are not exactly representable; a wake time this close counts as reached.
constexpr double kTimeEpsilon = 1e-6;
// Entries of a pass whose heap records are fetched this far ahead.
constexpr size_t kFetchAhead = 8;

}  // namespace

// ---- Routine --------------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    // A nested sequence has ended, so its parent becomes the leaf and goes on in the same frame.
    // Without a parent, the noop handle returns control to Resume, which finds the root done.
    if (promise.continuation) {
        if (promise.state) promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

// Ends the process, so no exception passes through Resume and leaves `running` set.
void Routine::promise_type::unhandled_exception() {
    Log::Debug("engine: a timed sequence threw an exception; stopping");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// The child shares its parent's state and becomes the leaf that the next resume enters. Returning
// its handle starts it at once, without waiting for a frame.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    handle.promise().state = state;
    handle.promise().continuation = parent;
    if (state) state->leaf = handle;
    return handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    assert(state && "a wait outside a started sequence");
    state->scheduler->Suspend(*state, h, std::move(*this));
}

// ---- Scheduler ------------------------------------------------------------------------------

Scheduler::~Scheduler() {
    Clear();
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->id = nextId++;
    state->scheduler = this;
    state->owner = &owner;
    state->root = handle;
    state->leaf = handle;
    // Everything the first step needs is in place before Resume, since Suspend looks the state up
    // in `routines`. A sequence without waits has already ended when its id is returned.
    handle.promise().state = state.get();
    routines.emplace(state->id, state);
    owner.routineIds.push_back(state->id);
    const RoutineId id{state->id};
    Resume(state);
    return id;
}

void Scheduler::Stop(Component& owner, RoutineId id) {
    auto it = routines.find(id.value);
    if (it == routines.end() || it->second->owner.Get() != &owner) return;
    Kill(*it->second);
}

void Scheduler::StopAll(Component& owner) {
    if (owner.routineIds.empty()) return;  // most components, each time their object is hidden
    // Kill changes the owner's list, so it is walked as it stood (one sequence needs no copy).
    if (owner.routineIds.size() == 1) {
        auto it = routines.find(owner.routineIds.front());
        if (it != routines.end()) Kill(*it->second);
        return;
    }
    const std::vector<uint64_t> ids = owner.routineIds;
    for (uint64_t id : ids) {
        auto it = routines.find(id);
        if (it != routines.end()) Kill(*it->second);
    }
}

void Scheduler::Suspend(RoutineState& state, std::coroutine_handle<> leaf, WaitAwaiter&& wait) {
    state.leaf = leaf;
    Waiter w;
    // IsDue refuses the entry until a later frame than this one, even for a wait of zero seconds.
    w.frame = time.frameCount;
    w.kind = wait.kind;
    if (wait.kind == WaitKind::Seconds) w.wake = time.time + wait.seconds;
    if (wait.kind == WaitKind::RealtimeSeconds) w.wake = time.unscaledTime + wait.seconds;
    state.until = std::move(wait.until);
    w.routine = routines.at(state.id);
    waiting.push_back(std::move(w));
}

void Scheduler::After(const Object& owner, double seconds, std::function<void()> fn, std::string name,
                      double repeatEvery) {
    auto call = std::make_shared<CallState>(owner.Handle());
    call->name = std::move(name);
    call->fn = std::move(fn);
    call->repeatEvery = repeatEvery;
    Waiter w;
    w.frame = time.frameCount;
    w.kind = WaitKind::Seconds;
    w.wake = time.time + seconds;
    w.call = std::move(call);
    waiting.push_back(std::move(w));
}

void Scheduler::Cancel(const Object& owner, std::string_view name) {
    if (owner.Handle()->pendingCalls == 0) return;
    auto cancel = [&](std::vector<Waiter>& list) {
        // Entries are only flagged, since RunDue may be walking `passing`; those it has moved
        // forward leave a null `call` behind.
        for (Waiter& w : list) {
            if (w.call && w.call->owner == owner.Handle() && (name.empty() || w.call->name == name))
                w.call->cancelled = true;
        }
    };
    cancel(waiting);
    cancel(passing);
}

bool Scheduler::IsPending(const Object& owner, std::string_view name) const {
    if (owner.Handle()->pendingCalls == 0) return false;
    auto pending = [&](const std::vector<Waiter>& list) {
        return std::any_of(list.begin(), list.end(), [&](const Waiter& w) {
            return w.call && !w.call->cancelled && w.call->owner == owner.Handle() && w.call->name == name;
        });
    };
    return pending(waiting) || pending(passing);
}

bool Scheduler::IsDue(const Waiter& w) const {
    // An entry made in frame 10 is not due before frame 11. From then on a wake at 0.5 is met by a
    // time of 0.4999995, because the added 0.000001 carries it past.
    if (time.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::Seconds:
            return time.time + kTimeEpsilon >= w.wake;
        case WaitKind::RealtimeSeconds:
            return time.unscaledTime + kTimeEpsilon >= w.wake;
        case WaitKind::Until:
        case WaitKind::NextFrame:
        case WaitKind::None:
            return true;
    }
    return true;
}

bool Scheduler::ConditionHolds(const Waiter& w) const {
    if (w.kind != WaitKind::Until || !w.routine) return true;
    const std::function<bool()>& until = w.routine->until;
    return !until || until();
}

// The prefetches are hints and change no result. At i = 4 they request the state of entry 12 and
// the owner's handle of entry 8, whose call state was requested at i = 0.
void Scheduler::FetchAhead(size_t i) const {
    // What IsDropped reads lies on the heap: the next entries' states, then a nearer entry's owner,
    // for the entries that are due (the others are passed by without reading them).
    if (i + kFetchAhead < passing.size()) {
        const Waiter& ahead = passing[i + kFetchAhead];
        if (IsDue(ahead)) {
            if (ahead.routine) __builtin_prefetch(ahead.routine.get());
            if (ahead.call) __builtin_prefetch(ahead.call.get());
        }
    }
    if (i + kFetchAhead / 2 < passing.size()) {
        const Waiter& near = passing[i + kFetchAhead / 2];
        if (near.call && IsDue(near)) __builtin_prefetch(near.call->owner.get());
    }
}

bool Scheduler::IsDropped(const Waiter& w) const {
    if (w.routine) return w.routine->finished || w.routine->killed;
    return !w.call || w.call->cancelled || !w.call->owner || !w.call->owner->object;
}

void Scheduler::RunDue() {
    // Whatever begins waiting from here on goes to the emptied `waiting`, so `passing` does not
    // grow and the reference `w` stays valid while callbacks add entries.
    passing.swap(waiting);
    waiting.clear();
    // What keeps waiting is packed to the front of the pass's own list, in place: Cancel and
    // IsPending called by what runs still see it.
    size_t kept = 0;
    for (size_t i = 0; i < passing.size(); ++i) {
        FetchAhead(i);
        Waiter& w = passing[i];
        // A wait whose time or frame has not come is kept without reading its shared state; one
        // that was cancelled or whose owner ended is dropped once it comes.
        const bool due = IsDue(w);
        if (due && IsDropped(w)) continue;
        if (!due || !ConditionHolds(w)) {
            // Of entries A, B, C and D with only A and C due, B moves to 0 and D to 1; `kept` ends
            // at 2 and the erase below cuts from there.
            if (kept != i) passing[kept] = std::move(w);
            ++kept;
            continue;
        }
        if (IsDropped(w)) continue;  // its condition ended it
        if (w.routine) {
            // This copy keeps the state alive after Finish takes it out of `routines`.
            std::shared_ptr<RoutineState> state = w.routine;
            state->until = nullptr;  // its condition held: released before the sequence goes on
            if (!state->owner) {
                Kill(*state);
                continue;
            }
            Resume(state);
        } else {
            std::shared_ptr<CallState> call = w.call;
            call->fn();
            // `fn` may have cancelled this call or destroyed its owner, so both are read after it
            // returns. The next wake counts from this frame: a 0.5 second repeat run at 0.52 is
            // next due at 1.02.
            if (call->repeatEvery > 0 && !call->cancelled && call->owner->object) {
                Waiter again;
                again.frame = time.frameCount;
                again.kind = WaitKind::Seconds;
                again.wake = time.time + call->repeatEvery;
                again.call = call;
                waiting.push_back(std::move(again));
            }
        }
    }
    // `kept` can exceed the size when something run in the pass called Clear, hence the min.
    passing.erase(passing.begin() + static_cast<std::ptrdiff_t>(std::min(kept, passing.size())),
                  passing.end());
    // What was waiting before the pass stays ahead of what began waiting during it.
    passing.insert(passing.end(), std::make_move_iterator(waiting.begin()),
                   std::make_move_iterator(waiting.end()));
    waiting.swap(passing);
    passing.clear();
}

// While `running` is set the coroutine's own code is on the stack and Kill only flags it; the
// postponed end happens here, after the step suspends.
void Scheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    std::coroutine_handle<> leaf = state->leaf;
    leaf.resume();
    state->running = false;
    if (state->killed || (state->root && state->root.done())) Finish(*state);
}

void Scheduler::Kill(RoutineState& state) {
    if (state.finished) return;
    // A coroutine must not be destroyed while it executes, so a sequence that stops itself,
    // directly or through its owner, is left for Resume to finish.
    if (state.running) {
        state.killed = true;  // finished once the running step suspends
        return;
    }
    Finish(state);
}

void Scheduler::Finish(RoutineState& state) {
    if (state.finished) return;
    // Set first, so that a Stop reached from destructors in the coroutine frame returns at once.
    state.finished = true;
    if (Component* owner = state.owner.Get()) {
        auto& ids = owner->routineIds;
        ids.erase(std::remove(ids.begin(), ids.end(), state.id), ids.end());
    }
    auto it = routines.find(state.id);
    // The map may hold the last reference to `state`; `keep` makes it outlast the erase.
    std::shared_ptr<RoutineState> keep = it == routines.end() ? nullptr : it->second;
    if (it != routines.end()) routines.erase(it);
    // Detached before it is destroyed. Destroying the root frame also destroys the Routine objects
    // in it, and through them the frames of nested sequences.
    Routine::Handle root = std::exchange(state.root, {});
    if (root) root.destroy();
}

void Scheduler::Clear() {
    // Finish erases from `routines`, so the sequences are ended from a copy of the list.
    std::vector<std::shared_ptr<RoutineState>> all;
    all.reserve(routines.size());
    for (auto& [id, state] : routines)
        all.push_back(state);
    for (auto& state : all) {
        state->running = false;
        Finish(*state);
    }
    waiting.clear();
    passing.clear();
}

}  // namespace engine
