#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/WorkerThread.h"

namespace platform {

// Answers of a simulated service that come a fixed span of scene time after the request, so a
// headless run sees them at the same frame every time. Each frame's pump (frame phase 2) hands the
// due answers to the service's worker and waits for it, so what they post to the main thread is
// drained in that same frame. Main thread only.
class SceneTimedQueue final {
public:
    // Runs `task` on `worker` once `delaySeconds` of the current scene's time have passed.
    void Schedule(double delaySeconds, WorkerThread::Task task);
    // Hands every due task to `worker`, oldest first, and waits until they have run.
    void Pump(WorkerThread& worker);
    [[nodiscard]] bool Empty() const { return waiting.empty(); }

private:
    struct Item {
        double due;
        WorkerThread::Task task;
    };
    std::vector<Item> waiting;
};

// A simulated service with answers on the scene clock.
class ScenePumped {
public:
    virtual ~ScenePumped() = default;
    // Delivers the answers that are due (see SceneTimedQueue::Pump).
    virtual void PumpScene() = 0;
};

}  // namespace platform
