#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// A locked queue of actions that any thread may post to and the main thread runs, once a frame.
class MainThreadDispatcher final {
public:
    using Action = std::function<void()>;

    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;
    // Actions still queued are dropped without running.
    ~MainThreadDispatcher() = default;

    // The process-wide dispatcher the frame loop drains.
    [[nodiscard]] static MainThreadDispatcher& Main();

    // Queues `action`; any thread. Actions from one thread run in the order they were posted.
    // An empty action is ignored.
    void Post(Action action);
    // Runs, in order, every action queued before the drain started and returns how many ran.
    // Actions posted meanwhile (also by the running actions) wait for the next drain. Main thread
    // only; must not be called from inside an action. Actions run outside the lock.
    std::size_t Drain();
    // Drops every queued action without running it; any thread.
    void Clear();
    // How many actions wait for the next drain; any thread.
    [[nodiscard]] std::size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<Action> queue;
    bool draining = false;  // main thread only
};

}  // namespace engine
