#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// The thread of its own on which a simulated phone service delivers its answers, as the real
// service does on a platform thread. Tasks run one at a time in the order they were posted; a task
// with a delay waits (and holds back the tasks behind it) until the delay has passed.
class WorkerThread final {
public:
    using Task = std::function<void()>;

    // Starts the thread; `name` appears in debug lines only.
    explicit WorkerThread(std::string name);
    // Stops the thread: a task that is running finishes, a delay being waited is cut short and the
    // tasks still queued are dropped without running. Then joins.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Queues `task` to run on the worker no earlier than `delay` from now; any thread.
    void Post(Task task, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until every task posted before the call has run; must not be called from a task.
    void WaitIdle();
    // The worker's thread id (tests check where an answer was delivered).
    [[nodiscard]] std::thread::id Id() const { return thread.get_id(); }

private:
    struct Item {
        std::chrono::steady_clock::time_point due;
        Task task;
    };

    void Run();

    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Item> queue;
    bool running = false;  // a task is being run (or waited for)
    bool stopping = false;
    std::thread thread;  // last: starts after the members above are built
};

}  // namespace platform
