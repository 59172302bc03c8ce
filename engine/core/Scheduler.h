#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class Scheduler;

// The scheduler's record of one running sequence.
struct RoutineState {
    uint64_t id = 0;
    Scheduler* scheduler = nullptr;
    Ref<Component> owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    // The condition of the wait in progress, when it waits for one (a sequence waits for one thing
    // at a time): kept here so that the scheduler's entries stay small.
    std::function<bool()> until;
    bool running = false;
    bool killed = false;
    bool finished = false;
};

// Timed sequences and delayed calls of one scene (frame phase 5). Everything due in a frame runs
// in the order in which it began waiting; what starts waiting during the pass runs in a later
// frame. Main thread only.
class Scheduler final {
public:
    explicit Scheduler(const TimeState& time) : time(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs `routine` at once up to its first wait and keeps it until it ends.
    RoutineId Start(Component& owner, Routine routine);
    // Ends one sequence of `owner` silently (no-op when already ended).
    void Stop(Component& owner, RoutineId id);
    // Ends every sequence of `owner` silently.
    void StopAll(Component& owner);

    // Calls `fn` once `seconds` have passed (scaled time, at least one frame later), then every
    // `repeatEvery` seconds when that is positive. Dropped when `owner` is destroyed.
    void After(const Object& owner, double seconds, std::function<void()> fn, std::string name = {},
               double repeatEvery = -1);
    // Cancels the pending calls of `owner` named `name` (every call of `owner` when empty).
    void Cancel(const Object& owner, std::string_view name = {});
    [[nodiscard]] bool IsPending(const Object& owner, std::string_view name) const;

    // Frame phase 5: resumes what is due.
    void RunDue();
    // Ends everything (scene teardown).
    void Clear();

    [[nodiscard]] size_t RunningRoutines() const { return routines.size(); }

    // Called by the wait awaiters.
    void Suspend(RoutineState& state, std::coroutine_handle<> leaf, WaitAwaiter&& wait);

private:
    // One delayed call, counted on its owner's handle while it lives (it dies with the last waiter
    // that holds it: run for good, cancelled or dropped).
    struct CallState {
        explicit CallState(std::shared_ptr<ObjectHandle> owner) : owner(std::move(owner)) {
            ++this->owner->pendingCalls;
        }
        ~CallState() { --owner->pendingCalls; }
        CallState(const CallState&) = delete;
        CallState& operator=(const CallState&) = delete;
        std::shared_ptr<ObjectHandle> owner;
        std::string name;
        std::function<void()> fn;
        double repeatEvery = -1;
        bool cancelled = false;
    };
    struct Waiter {
        int frame = 0;
        WaitKind kind = WaitKind::None;
        double wake = 0;
        std::shared_ptr<RoutineState> routine;
        std::shared_ptr<CallState> call;
    };

    // Whether the wait's frame and time have come (read from the entry alone).
    [[nodiscard]] bool IsDue(const Waiter& w) const;
    // Whether a condition wait's condition holds (true for the other kinds).
    [[nodiscard]] bool ConditionHolds(const Waiter& w) const;
    [[nodiscard]] bool IsDropped(const Waiter& w) const;
    void FetchAhead(size_t i) const;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Kill(RoutineState& state);

    const TimeState& time;
    uint64_t nextId = 1;
    std::unordered_map<uint64_t, std::shared_ptr<RoutineState>> routines;
    std::vector<Waiter> waiting;
    std::vector<Waiter> passing;  // the entries of the pass in progress
};

}  // namespace engine
