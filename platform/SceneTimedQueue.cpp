#include "platform/SceneTimedQueue.h"

#include "engine/core/Time.h"

namespace platform {

void SceneTimedQueue::Schedule(double delaySeconds, WorkerThread::Task task) {
    waiting.push_back({engine::Time::timeAsDouble() + delaySeconds, std::move(task)});
}

void SceneTimedQueue::Pump(WorkerThread& worker) {
    const double now = engine::Time::timeAsDouble();
    bool posted = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
        // A small tolerance: spans of whole frames must not slip a frame through rounding.
        if (it->due > now + 1e-9) {
            ++it;
            continue;
        }
        worker.Post(std::move(it->task));
        it = waiting.erase(it);
        posted = true;
    }
    if (posted) worker.WaitIdle();
}

}  // namespace platform
