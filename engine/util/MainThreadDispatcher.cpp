/*
 * Carries actions from any thread to the main one: Post appends under the mutex, and Drain takes
 * the whole queue at once and runs it unlocked.
 */
#include "engine/util/MainThreadDispatcher.h"

#include <cassert>
#include <utility>

namespace engine {

MainThreadDispatcher& MainThreadDispatcher::Main() {
    static MainThreadDispatcher instance;
    return instance;
}

void MainThreadDispatcher::Post(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex);
    queue.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::Drain() {
    assert(!draining && "Drain called from inside a dispatched action");
    std::vector<Action> batch;
    {
        std::lock_guard lock(mutex);
        // The swap leaves the queue empty, so an action that posts neither blocks on the mutex nor
        // disturbs the loop over the batch.
        batch.swap(queue);
    }
    draining = true;
    for (auto& action : batch)
        action();
    draining = false;
    return batch.size();
}

void MainThreadDispatcher::Clear() {
    std::vector<Action> dropped;
    {
        std::lock_guard lock(mutex);
        dropped.swap(queue);
    }
    // The actions are destroyed here, outside the lock, in case their captures post again.
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

}  // namespace engine
