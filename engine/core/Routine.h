#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

// A timed sequence: a C++20 coroutine started by `Component::StartRoutine`.
// The body runs at once up to its first wait; later steps resume in frame phase 5, after every
// per-frame update, in the order in which they began waiting. A sequence ends silently for good
// when its owner is destroyed or its object becomes inactive in the hierarchy; disabling only
// the component does not end it. `co_await` another Routine to run it as a nested step.
class [[nodiscard]] Routine final {
public:
    struct promise_type {
        RoutineState* state = nullptr;         // the sequence this frame belongs to
        std::coroutine_handle<> continuation;  // the awaiting parent, for a nested step

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a nested step of the awaiting sequence.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Identifies one started sequence, for `Component::StopRoutine`.
struct RoutineId {
    uint64_t value = 0;
    [[nodiscard]] bool IsValid() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

enum class WaitKind { None, Seconds, RealtimeSeconds, NextFrame, Until };

// Suspends the sequence; the scheduler resumes it when the condition holds.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes at the first frame, after the current one, whose scaled time has advanced `seconds`.
[[nodiscard]] inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
// As Wait, on unscaled time.
[[nodiscard]] inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::RealtimeSeconds, seconds, {}};
}
// Resumes in phase 5 of the next frame.
[[nodiscard]] inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes at the first later frame where `predicate` holds (checked once a frame in phase 5).
[[nodiscard]] inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
// Resumes at the first later frame where `predicate` no longer holds.
[[nodiscard]] inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

}  // namespace engine
